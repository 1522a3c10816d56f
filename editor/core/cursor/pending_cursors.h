#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "editor/core/buffer/text_edit.h"
#include "editor/core/cursor/cursor_state.h"
#include "editor/core/cursor/position_set.h"

namespace zanfo::editor {

// The live cursor records of one editor. Commands and the view model change the records in
// place; an operation that merges or resets installs a new list, so a caller that copied the old
// list keeps the old records alive and unchanged by later merges.
using LiveCursorList = std::vector<std::shared_ptr<CursorState>>;

enum class AdditionRun { none, atPositions, nextOccurrences };

// A run of additions of one kind: the new cursors are appended to the list in the order they
// come, past the cursors it had when the run started, and put in their places by one sort and one
// merging pass when anything else reads or changes the cursors. A run of N additions costs
// O(N log N) in all instead of a sort of the whole list per addition, and a run that adds its
// cursors in position order after the others costs only a look over them.
//
// The list's cursors from before the run are in position order; a run of additions at positions
// also needs them merged, so that adding cursors without selections merges nothing.
class PendingCursors {
 public:
  AdditionRun run() const { return _run; }
  // Starts a run over a list in position order; a run of occurrences indexes where its
  // selections start.
  void start(AdditionRun run, const LiveCursorList& list);

  // Adds a cursor without a selection at the position, in a run of additions at positions; it
  // stays unless a cursor from before the run or an earlier addition stands there.
  void addAt(LiveCursorList& list, TextPosition position);

  // Whether the selection of a cursor of the list starts at the position; only in a run of
  // occurrences.
  bool selectionStartsAt(TextPosition position) const;
  // Adds a cursor with a selection, in a run of occurrences.
  void add(LiveCursorList& list, std::shared_ptr<CursorState> cursor);
  // The cursor that will stand last in the list once the added ones are in their places.
  std::shared_ptr<CursorState> last(const LiveCursorList& list) const;
  // Tells the run that the last cursor has just been given a selection and may have moved on
  // along its line, where it stays the last.
  void lastGotSelection(const LiveCursorList& list);

  // Puts the added cursors in their places, each after the cursors on its position, and ends
  // the run; answers whether any cursor was added.
  bool placeInto(LiveCursorList& list);

 private:
  static constexpr std::size_t noCursor = static_cast<std::size_t>(-1);

  void noteSelectionStart(const CursorState& cursor);
  bool placePositionsInto(LiveCursorList& list) const;
  void placeOccurrencesInto(LiveCursorList& list) const;
  void end();

  AdditionRun _run = AdditionRun::none;
  // How many cursors the list had when the run started; the added ones follow them.
  std::size_t _before = 0;
  // Of the added cursors, the one that will stand last.
  std::size_t _lastAdded = noCursor;
  PositionSet _selectionStarts;
};

}  // namespace zanfo::editor

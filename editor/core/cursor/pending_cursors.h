#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

#include "editor/core/buffer/text_edit.h"
#include "editor/core/cursor/cursor_state.h"

namespace zanfo::editor {

// The live cursor records of one editor. Commands and the view model change the records in
// place; an operation that merges or resets installs a new list, so a caller that copied the old
// list keeps the old records alive and unchanged by later merges.
using LiveCursorList = std::vector<std::shared_ptr<CursorState>>;

enum class AdditionRun { none, atPositions, nextOccurrences };

// Cursors added by a run of additions of one kind, kept in position order beside the list until
// anything else reads or changes the cursors. Placing them then takes one merging pass, so a run
// of N additions costs O(N log N) in all instead of a sort of the whole list per addition.
//
// The list stays as it was when the run started, in position order; a run of additions at
// positions also needs it merged, so that adding cursors without selections merges nothing.
class PendingCursors {
 public:
  AdditionRun run() const { return _run; }
  // Starts a run over a list in position order; a run of occurrences indexes where its
  // selections start.
  void start(AdditionRun run, const LiveCursorList& list);

  // Whether a cursor of the list or a pending one stands exactly at the position.
  bool standsAt(const LiveCursorList& list, TextPosition position) const;
  // Whether the selection of a cursor of the list or a pending one starts at the position; only
  // in a run of occurrences.
  bool selectionStartsAt(TextPosition position) const;

  void add(std::shared_ptr<CursorState> cursor);
  // The cursor that will stand last in the list once the pending ones are placed.
  std::shared_ptr<CursorState> last(const LiveCursorList& list) const;
  // Tells the run that the last cursor has just been given a selection and may have moved on
  // along its line, where it stays the last.
  void lastGotSelection(const LiveCursorList& list);

  // Places the pending cursors into the list, each after the cursors on its position, and ends
  // the run; answers whether any cursor was added.
  bool placeInto(LiveCursorList& list);

 private:
  struct Entry {
    TextPosition position;
    std::uint64_t order = 0;
    std::shared_ptr<CursorState> cursor;
  };
  struct EntryOrder {
    bool operator()(const Entry& a, const Entry& b) const;
  };
  struct PositionHash {
    std::size_t operator()(const TextPosition& position) const;
  };

  void noteSelectionStart(const CursorState& cursor);

  AdditionRun _run = AdditionRun::none;
  std::set<Entry, EntryOrder> _added;
  std::uint64_t _nextOrder = 0;
  std::unordered_set<TextPosition, PositionHash> _selectionStarts;
};

}  // namespace zanfo::editor

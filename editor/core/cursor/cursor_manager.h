#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/cursor/cursor_state.h"
#include "editor/core/cursor/move_direction.h"
#include "editor/core/cursor/pending_cursors.h"
#include "editor/core/cursor/selection.h"

namespace zanfo::editor {

// The cursors of one editor over one buffer.
//
// Invariants: the list is never empty; its first cursor is the primary one; after a merge no two
// cursors share a position, whatever order the list is in. Columns are bytes, and every position
// the manager computes lies on a character boundary of its line. The manager never changes the
// buffer and does not watch it: whoever edits the text sets the cursors afterwards.
//
// Records are changed in place through a list or primary cursor read since the manager's last
// operation (a merge may have dropped records of an older list). Cursors added by a run of
// addCursorAt or addNextOccurrence calls join the list when it is next read, so that adding N
// cursors one at a time costs O(N log N) in all.
class CursorManager {
 public:
  static constexpr std::int64_t defaultPageSize = 30;

  // The buffer must outlive the manager.
  explicit CursorManager(const TextBuffer& buffer);

  const LiveCursorList& cursors() const {
    placePendingCursors();
    return _cursors;
  }
  std::shared_ptr<CursorState> primary() const { return cursors().front(); }
  const TextBuffer& buffer() const { return _buffer; }

  std::int64_t pageSize() const { return _pageSize; }
  // Stored unchanged; the page moves treat a size below 1 as 1.
  void setPageSize(std::int64_t lines) { _pageSize = lines; }

  // Moves every cursor one step, then merges. With `select` each cursor extends or starts its
  // selection; without it the selection is dropped (for "left"/"right" by going to its edge).
  void move(MoveDirection direction, bool select = false);
  // A text that names no direction moves nothing but still drops or starts selections.
  void move(std::string_view direction, bool select = false);
  // Moves one record in place; neither sorts nor merges.
  void moveCursor(CursorState& cursor, MoveDirection direction, bool select = false);
  void moveCursor(CursorState& cursor, std::string_view direction, bool select = false);

  // Moves the primary cursor only, to the clamped position, then merges.
  void moveToPosition(std::int64_t line, std::int64_t column, bool select = false);
  // Replaces all cursors by one at the clamped position, without a selection.
  void reset(std::int64_t line, std::int64_t column);
  // Installs the given records as the list (for restoring saved cursors); an empty list is
  // ignored. Neither sorts nor merges; a list given in position order counts as sorted.
  void setCursors(LiveCursorList cursors);

  std::int64_t clampLine(std::int64_t line) const;
  // Held to [0, length of the line], then moved back to the start of a character it would split.
  std::int64_t clampColumn(std::int64_t line, std::int64_t column) const;

  // Sorts by line, then column (stable) unless the list is known to be sorted.
  void sortCursors();
  // Sorts, then joins cursors on one position and cursors whose selections overlap or touch.
  void mergeCursors();

  // Word-wise moves: "left" to the start of the word before, anything else to the end of the
  // word after, crossing at most one line end per call.
  void moveByWord(std::string_view direction, bool select = false);
  void moveByWord(MoveDirection direction, bool select = false);

  void addCursorAt(std::int64_t line, std::int64_t column);
  void addCursorAbove();
  void addCursorBelow();
  // Replaces the cursors by one forward selection per occurrence of the primary cursor's selected
  // text or word.
  void selectAllOccurrences();
  // Selects the word under the last cursor when it has no selection, then adds a selection of the
  // next occurrence of the last cursor's text, wrapping to the start of the text.
  void addNextOccurrence();

  // A new list: one normalized range per cursor with an anchor, in list order.
  std::vector<SelectionRange> getSelections() const;
  // The text of one range; a column beyond its line's end counts as the line's end, so the text
  // never runs over a line break the range does not cover.
  std::string getSelectionText(const SelectionRange& selection) const;

 private:
  // Puts cursors added by a run of additions into the list; every operation but the additions
  // themselves starts here.
  void placePendingCursors() const;
  // Starts or continues a run of additions of one kind; false when the list does not allow one
  // (it is not in position order, or for additions at positions not merged), and the addition
  // then takes the whole list into account at once.
  bool continueAdditionRun(AdditionRun run);
  void moveCursorBy(CursorState& cursor, std::optional<MoveDirection> direction, bool select);
  void stepCursor(CursorState& cursor, MoveDirection direction);
  std::int64_t smartHomeColumn(const CursorState& cursor) const;
  void moveCursorByWord(CursorState& cursor, bool toLeft, bool select);
  void addCursorsOnNeighbourLines(std::int64_t lineStep);
  // The text the occurrence operations look for, taken from one cursor.
  std::string searchTextOf(const CursorState& cursor) const;
  TextPosition positionOfOffset(std::int64_t offset) const;

  mutable LiveCursorList _cursors;
  const TextBuffer& _buffer;
  std::int64_t _pageSize = defaultPageSize;
  mutable bool _cursorsSorted = false;
  mutable PendingCursors _pending;
};

// Module set-up in the editor's start-up order; later calls do nothing.
void initCoreCursorCursorManager();

}  // namespace zanfo::editor

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/line_change_journal.h"
#include "editor/core/buffer/text_buffer.h"
#include "editor/core/cursor/cursor_state.h"
#include "editor/core/cursor/line_cells.h"
#include "editor/core/cursor/move_direction.h"
#include "editor/core/cursor/pending_cursors.h"
#include "editor/core/cursor/read_only_cursors.h"
#include "editor/core/cursor/selection.h"

namespace zanfo::editor {

// The cursors of one editor over one buffer.
//
// Invariants: the list is never empty; its first cursor is the primary one; after a merge no two
// cursors share a position, whatever order the list is in. Columns are bytes. A caret or a
// selection's end stands only between clusters (the characters as the user sees them,
// base/text_clusters.h): clampColumn is the one rule for a column given from outside (a command's
// argument, a click, a cursor restored or left where an edit joined clusters), and every move
// lands on a boundary of its own. Vertical moves aim at a cell on screen. The manager never
// changes the buffer and does not watch it: whoever edits the text sets the cursors afterwards,
// and holds them with holdToText.
//
// Records are changed in place through a list or primary cursor read with cursors() or primary()
// since the manager's last operation (a merge may have dropped records of an older list); never
// through readCursors() or a record kept from before. Cursors added by a run of addCursorAt or
// addNextOccurrence calls join the list when it is next read, so that adding N cursors one at a
// time costs O(N log N) in all.
//
// While nobody has taken the list to change it, the manager keeps what it learnt of it: that it
// is in position order and merged, how many cursors have a selection, and which cursors still
// have no cursor on their neighbour line. A cursor added above or below a stack then costs the
// same at the 20,000th as at the first, and the cursors on the lines in view are found by a
// search.
class CursorManager {
 public:
  static constexpr std::int64_t defaultPageSize = 30;

  // The buffer must outlive the manager.
  explicit CursorManager(const TextBuffer& buffer);

  // The list, to change its records in place: from here on the manager no longer relies on what
  // it knew of the list.
  const LiveCursorList& cursors() const {
    placePendingCursors();
    forgetOrder();
    return _cursors;
  }
  std::shared_ptr<CursorState> primary() const { return cursors().front(); }
  // The same records, for reading only.
  ReadOnlyCursors readCursors() const {
    placeAdditionRun();
    return ReadOnlyCursors(_addedAbove, _cursors);
  }
  const CursorState& readPrimary() const { return readCursors().front(); }
  // The positions of the cursors on lines first to last, in list order: a search while the list
  // is known to be in position order, else a look at every cursor.
  std::vector<TextPosition> positionsOnLines(std::int64_t first, std::int64_t last) const;
  // The selections of getSelections that reach into lines first to last, in list order: none at
  // once while no cursor is known to have a selection.
  std::vector<SelectionRange> selectionsOnLines(std::int64_t first, std::int64_t last) const;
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

  // Where a column of a line stands on screen, in cells, and the cluster boundary nearest a
  // cell (line_cells.h), from indexes of the lines kept until an edit reaches them.
  std::int64_t cellOf(std::int64_t line, std::int64_t column) const;
  std::int64_t columnNearCell(std::int64_t line, double cell) const;
  // The cell vertical moves from the cursor aim at: the one kept, else where it stands.
  std::int64_t desiredCellOf(const CursorState& cursor) const;
  // Puts the cursor on the line, at the cluster boundary nearest its desired cell, and keeps the
  // cell for the vertical moves that follow.
  void stepToLine(CursorState& cursor, std::int64_t line) const;

  std::int64_t clampLine(std::int64_t line) const;
  // Held to [0, length of the line]; a column inside a cluster goes to the cluster's start, so
  // that what the user sees as one character is never split, and a selection never takes part
  // of one.
  std::int64_t clampColumn(std::int64_t line, std::int64_t column) const;
  // Every cursor and selection anchor held by clampLine and clampColumn, for the text as it now
  // stands: after an edit that may have joined clusters around a caret (a separator deleted
  // between two regional indicators, a joiner's partner typed), or a change of the text behind
  // the cursors' back. Cursors that come to share a place are merged; the list keeps its order.
  void holdToText();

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
  // Puts cursors added by a run of additions, and cursors added above the list, into the list;
  // every operation but the additions and the reads starts here.
  void placePendingCursors() const;
  void placeAdditionRun() const;
  void placeAddedAbove() const;
  // Starts or continues a run of additions of one kind; false when the list does not allow one
  // (it is not in position order, or for additions at positions not merged), and the addition
  // then takes the whole list into account at once.
  bool continueAdditionRun(AdditionRun run);
  void moveCursorBy(CursorState& cursor, std::optional<MoveDirection> direction, bool select);
  // clampLine and clampColumn on a position in place; true when it moved.
  bool holdPosition(std::int64_t& line, std::int64_t& column) const;
  // Without a selection, starts one where the cursor stands, held to the text: a cursor that a
  // caller left inside a cluster selects none of it.
  void anchorSelection(CursorState& cursor) const;
  void stepCursor(CursorState& cursor, MoveDirection direction);
  std::int64_t smartHomeColumn(const CursorState& cursor) const;
  void moveCursorByWord(CursorState& cursor, bool toLeft, bool select);
  void addCursorsOnNeighbourLines(std::int64_t lineStep);
  // Adds a cursor on the neighbour line of every cursor of the frontier, looking at no other.
  void addOnFrontier();
  // The cursors of the list, settled, whose place on the neighbour line holds no cursor.
  void findFrontier(std::int64_t lineStep);
  // Where a cursor added on the neighbour line of the cursor goes, or none beyond the text.
  std::optional<TextPosition> neighbourPlace(const CursorState& cursor,
                                             std::int64_t lineStep) const;
  // Whether a cursor stands at the position; only while the list is settled.
  bool holdsCursorAt(TextPosition position) const;
  // mergeCursors without learning the order it leaves.
  void mergeCursorsAsTheyStand();
  // Drops, and learns anew from the whole list, what the manager knows of it.
  void forgetOrder() const;
  void learnOrder() const;
  // The text the occurrence operations look for, taken from one cursor.
  std::string searchTextOf(const CursorState& cursor) const;
  TextPosition positionOfOffset(std::int64_t offset) const;

  mutable LiveCursorList _cursors;
  const TextBuffer& _buffer;
  mutable LineCells _cells;
  std::int64_t _pageSize = defaultPageSize;
  mutable bool _cursorsSorted = false;
  mutable PendingCursors _pending;

  // The list is in position order and merged (a merging pass would leave it as it is), and
  // nobody has taken it to change its records since that was learnt.
  mutable bool _settled = false;
  // While settled: how many cursors have a selection, once counted.
  mutable std::optional<std::size_t> _anchored;
  // While settled and the buffer is as it was: the cursors, in list order, whose place on the
  // line lineStep away holds no cursor. Every other cursor has one there, and keeps it as long as
  // only additions change the list.
  struct Frontier {
    std::int64_t lineStep = 0;
    LineChangeJournal::Mark bufferSeen;
    LiveCursorList open;
  };
  mutable std::optional<Frontier> _frontier;
  // While settled: cursors added above the list's first cursor by keys that add cursors above,
  // the topmost last, so that a stack growing upwards does not move the whole list at every key.
  // They join the list when it is next taken or changed otherwise.
  mutable LiveCursorList _addedAbove;
};

// Module set-up in the editor's start-up order; later calls do nothing.
void initCoreCursorCursorManager();

}  // namespace zanfo::editor

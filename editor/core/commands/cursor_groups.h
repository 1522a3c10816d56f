#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/core/cursor/cursor_manager.h"

namespace zanfo::editor::editing {

// One cursor as an editing command reads it: its position and anchor held to the text and to
// character boundaries, so that a stale cursor (one left past its line's end, or on a line that
// is gone) edits at the nearest place in the text instead of reaching into other lines.
struct HeldCursor {
  // The live record, and its index in the cursor manager's list.
  CursorState* record = nullptr;
  std::size_t order = 0;
  TextPosition position;
  // The offsets of the position and, when `selected`, of the anchor.
  std::int64_t head = 0;
  std::int64_t anchor = 0;
  bool selected = false;
};

// The stretch [start, end) of the text before the command that a cursor's edit touches; start
// equals end for an edit at one place.
struct Claim {
  std::int64_t start = 0;
  std::int64_t end = 0;
};

// Cursors on one position, or whose claims share text or one place, act as one: their group
// makes one edit over the union of their claims, and only its first cursor (in the manager's
// order) remains. Claims that merely touch (one ends where the other begins) stay apart.
struct CursorGroup {
  // The member that remains; it points into the list the groups were made from.
  const HeldCursor* first = nullptr;
  // The union of the members' claims.
  std::int64_t start = 0;
  std::int64_t end = 0;
  // Whether any member had a selection, and whether that selection ran forward (its anchor
  // before its cursor), which the group's own selection keeps.
  bool selected = false;
  bool forward = true;
  std::size_t members = 1;
  // The list index of the member whose selection gives the direction: the first that has one.
  std::size_t directionFrom = 0;
};

// One cursor of the manager's list, at index `order`; the whole list in its order.
HeldCursor holdCursor(const CursorManager& manager, CursorState& cursor, std::size_t order);
std::vector<HeldCursor> holdCursors(const CursorManager& manager);

// The cursor's selection, or its position.
Claim selectionClaim(const HeldCursor& cursor);

// Groups in document order, with their claims apart. The groups point into `cursors`, which
// must outlive them.
std::vector<CursorGroup> groupCursors(const std::vector<HeldCursor>& cursors,
                                      const std::function<Claim(const HeldCursor&)>& claimOf);
std::vector<CursorGroup> groupCursors(std::vector<HeldCursor>&& cursors,
                                      const std::function<Claim(const HeldCursor&)>& claimOf) =
    delete;

// Drops from the manager's list the cursors that joined another group's first cursor.
void keepGroupLeaders(CursorManager& manager, const std::vector<CursorGroup>& groups);

// Sets a cursor to a position without a selection, its desired column to match.
void placeCursor(CursorState& cursor, TextPosition position);
// The same with a selection from `anchor` to `position`.
void placeSelection(CursorState& cursor, TextPosition anchor, TextPosition position);

}  // namespace zanfo::editor::editing

/*
 * Reduces a list of cursors to separate edits and writes the outcome back to them. Each cursor is
 * clamped to the text and turned into offsets; a caller's function then gives the stretch its edit
 * touches, and two sorting passes merge cursors that coincide or overlap. The resulting groups
 * point at the held cursors, which point at the live records. The manager's list must keep its
 * order until the groups are pruned, because leaders are found again by index.
 */
#include "editor/core/commands/cursor_groups.h"

#include <algorithm>
#include <limits>

namespace zanfo::editor::editing {

namespace {

// Greater than any list index, so comparing with < picks the earliest selection and never a member
// without one.
constexpr std::size_t noSelection = std::numeric_limits<std::size_t>::max();

// The line is clamped first because the column's limit depends on the line it lands on.
TextPosition held(const CursorManager& manager, std::int64_t line, std::int64_t column) {
  const std::int64_t heldLine = manager.clampLine(line);
  return {heldLine, manager.clampColumn(heldLine, column)};
}

std::int64_t offsetOf(const TextBuffer& buffer, TextPosition position) {
  return buffer.getLineOffset(position.line) + position.column;
}

CursorGroup groupOf(const HeldCursor& cursor, Claim claim) {
  CursorGroup group;
  group.first = &cursor;
  group.start = std::min(claim.start, claim.end);
  group.end = std::max(claim.start, claim.end);
  group.directionFrom = noSelection;
  if (cursor.selected) {
    group.selected = true;
    group.forward = cursor.anchor <= cursor.head;
    group.directionFrom = cursor.order;
  }
  return group;
}

// The leader and the direction are chosen apart: if cursor 0 has no selection and cursor 2 has a
// backward one, cursor 0 leads while the group counts as selected and backward.
void absorb(CursorGroup& group, const CursorGroup& other) {
  group.start = std::min(group.start, other.start);
  group.end = std::max(group.end, other.end);
  group.members += other.members;
  if (other.first->order < group.first->order) group.first = other.first;
  if (other.directionFrom < group.directionFrom) {
    group.selected = true;
    group.forward = other.forward;
    group.directionFrom = other.directionFrom;
  }
}

// Sorts stably unless the groups are in order already, as they mostly are; then joins in place
// each group with the one kept before it when `joins` says so.
template <typename Before, typename Joins>
void sortAndJoin(std::vector<CursorGroup>& groups, Before before, Joins joins) {
  if (!std::is_sorted(groups.begin(), groups.end(), before))
    std::stable_sort(groups.begin(), groups.end(), before);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (kept > 0 && joins(groups[kept - 1], groups[i])) {
      absorb(groups[kept - 1], groups[i]);
    } else {
      // `kept` never exceeds `i`, so this write cannot destroy a group still to be read.
      groups[kept++] = groups[i];
    }
  }
  groups.resize(kept);
}

}  // namespace

HeldCursor holdCursor(const CursorManager& manager, CursorState& cursor, std::size_t order) {
  const TextBuffer& buffer = manager.buffer();
  HeldCursor entry{&cursor, order, held(manager, cursor.line, cursor.column), 0, 0, false};
  entry.head = offsetOf(buffer, entry.position);
  if (cursor.selectionAnchor) {
    entry.selected = true;
    entry.anchor = offsetOf(
        buffer, held(manager, cursor.selectionAnchor->line, cursor.selectionAnchor->column));
  }
  return entry;
}

std::vector<HeldCursor> holdCursors(const CursorManager& manager) {
  const LiveCursorList& cursors = manager.cursors();
  std::vector<HeldCursor> heldCursors;
  heldCursors.reserve(cursors.size());
  for (std::size_t i = 0; i < cursors.size(); ++i)
    heldCursors.push_back(holdCursor(manager, *cursors[i], i));
  return heldCursors;
}

Claim selectionClaim(const HeldCursor& cursor) {
  if (!cursor.selected) return {cursor.head, cursor.head};
  return {std::min(cursor.anchor, cursor.head), std::max(cursor.anchor, cursor.head)};
}

std::vector<CursorGroup> groupCursors(const std::vector<HeldCursor>& cursors,
                                      const std::function<Claim(const HeldCursor&)>& claimOf) {
  std::vector<CursorGroup> groups;
  groups.reserve(cursors.size());
  for (const HeldCursor& cursor : cursors)
    groups.push_back(groupOf(cursor, claimOf(cursor)));

  // Cursors on one position first: whatever they claim, they are one cursor.
  sortAndJoin(
      groups,
      [](const CursorGroup& a, const CursorGroup& b) { return a.first->head < b.first->head; },
      [](const CursorGroup& kept, const CursorGroup& next) {
        return kept.first->head == next.first->head;
      });
  // Then claims that share text, or that are one place; each group is checked against the union
  // of the groups before it.
  sortAndJoin(
      groups,
      [](const CursorGroup& a, const CursorGroup& b) {
        // On equal starts the shorter claim goes first: [5,5) then [5,9) stay apart, as 5 < 5
        // fails, while the reverse order would join them, as 5 < 9.
        return a.start != b.start ? a.start < b.start : a.end < b.end;
      },
      [](const CursorGroup& kept, const CursorGroup& next) {
        // Two empty claims at 5 need this test, since 5 < 5 is false.
        const bool samePlace =
            next.start == next.end && kept.start == kept.end && next.start == kept.start;
        // With [2,6) kept, [5,8) joins and widens it to [2,8), so [7,9) joins too.
        return next.start < kept.end || samePlace;
      });
  return groups;
}

void keepGroupLeaders(CursorManager& manager, const std::vector<CursorGroup>& groups) {
  const LiveCursorList& cursors = manager.cursors();
  // The groups share out the whole list, so equal counts mean that no cursor was joined to
  // another.
  if (groups.size() == cursors.size()) return;
  std::vector<std::size_t> leaders;
  leaders.reserve(groups.size());
  for (const CursorGroup& group : groups)
    leaders.push_back(group.first->order);
  // Groups come in document order; sorting the indices restores the list's own order, so leaders 2
  // and 0 are kept as 0, 2.
  std::sort(leaders.begin(), leaders.end());
  LiveCursorList kept;
  kept.reserve(leaders.size());
  for (const std::size_t order : leaders)
    kept.push_back(cursors[order]);
  manager.setCursors(std::move(kept));
}

void placeCursor(CursorState& cursor, TextPosition position) {
  cursor.line = position.line;
  cursor.column = position.column;
  cursor.selectionAnchor.reset();
  cursor.desiredCell.reset();
}

void placeSelection(CursorState& cursor, TextPosition anchor, TextPosition position) {
  placeCursor(cursor, position);
  // Set after placing the cursor, which clears the anchor.
  cursor.selectionAnchor = anchor;
}

}  // namespace zanfo::editor::editing

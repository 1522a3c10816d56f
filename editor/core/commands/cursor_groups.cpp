#include "editor/core/commands/cursor_groups.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace zanfo::editor::editing {

namespace {

constexpr std::size_t noSelection = std::numeric_limits<std::size_t>::max();

TextPosition held(const CursorManager& manager, std::int64_t line, std::int64_t column) {
  const std::int64_t heldLine = manager.clampLine(line);
  return {heldLine, manager.clampColumn(heldLine, column)};
}

std::int64_t offsetOf(const TextBuffer& buffer, TextPosition position) {
  return buffer.getLineOffset(position.line) + position.column;
}

// A group while it is being built: it also remembers which of its selections gives it its
// direction, the one of the member that comes first in the manager's order.
struct GroupDraft {
  CursorGroup group;
  std::size_t selectionOrder = noSelection;

  GroupDraft(const HeldCursor& cursor, Claim claim) {
    group.first = cursor;
    group.start = std::min(claim.start, claim.end);
    group.end = std::max(claim.start, claim.end);
    if (cursor.selected) {
      group.selected = true;
      group.forward = cursor.anchor <= cursor.head;
      selectionOrder = cursor.order;
    }
  }

  void absorb(const GroupDraft& other) {
    group.start = std::min(group.start, other.group.start);
    group.end = std::max(group.end, other.group.end);
    group.members += other.group.members;
    if (other.group.first.order < group.first.order) group.first = other.group.first;
    if (other.selectionOrder < selectionOrder) {
      group.selected = true;
      group.forward = other.group.forward;
      selectionOrder = other.selectionOrder;
    }
  }
};

}  // namespace

std::vector<HeldCursor> holdCursors(const CursorManager& manager) {
  const TextBuffer& buffer = manager.buffer();
  const LiveCursorList& cursors = manager.cursors();
  std::vector<HeldCursor> heldCursors;
  heldCursors.reserve(cursors.size());
  for (std::size_t i = 0; i < cursors.size(); ++i) {
    const CursorState& cursor = *cursors[i];
    HeldCursor entry{cursors[i], i, held(manager, cursor.line, cursor.column), 0, 0, false};
    entry.head = offsetOf(buffer, entry.position);
    if (cursor.selectionAnchor) {
      entry.selected = true;
      entry.anchor = offsetOf(
          buffer, held(manager, cursor.selectionAnchor->line, cursor.selectionAnchor->column));
    }
    heldCursors.push_back(std::move(entry));
  }
  return heldCursors;
}

Claim selectionClaim(const HeldCursor& cursor) {
  if (!cursor.selected) return {cursor.head, cursor.head};
  return {std::min(cursor.anchor, cursor.head), std::max(cursor.anchor, cursor.head)};
}

std::vector<CursorGroup> groupCursors(const std::vector<HeldCursor>& cursors,
                                      const std::function<Claim(const HeldCursor&)>& claimOf) {
  // Cursors on one position first: whatever they claim, they are one cursor.
  std::vector<std::size_t> byHead(cursors.size());
  std::iota(byHead.begin(), byHead.end(), std::size_t{0});
  std::stable_sort(byHead.begin(), byHead.end(), [&cursors](std::size_t a, std::size_t b) {
    return cursors[a].head < cursors[b].head;
  });
  std::vector<GroupDraft> drafts;
  drafts.reserve(cursors.size());
  for (const std::size_t index : byHead) {
    GroupDraft draft(cursors[index], claimOf(cursors[index]));
    if (!drafts.empty() && drafts.back().group.first.head == cursors[index].head) {
      drafts.back().absorb(draft);
    } else {
      drafts.push_back(std::move(draft));
    }
  }

  // Then claims that share text, or that are one place; each group is checked against the
  // union of the groups before it.
  std::stable_sort(drafts.begin(), drafts.end(), [](const GroupDraft& a, const GroupDraft& b) {
    return a.group.start != b.group.start ? a.group.start < b.group.start
                                          : a.group.end < b.group.end;
  });
  std::vector<GroupDraft> merged;
  merged.reserve(drafts.size());
  for (const GroupDraft& draft : drafts) {
    if (!merged.empty()) {
      const CursorGroup& last = merged.back().group;
      const bool samePlace = draft.group.start == draft.group.end && last.start == last.end &&
                             draft.group.start == last.start;
      if (draft.group.start < last.end || samePlace) {
        merged.back().absorb(draft);
        continue;
      }
    }
    merged.push_back(draft);
  }

  std::vector<CursorGroup> groups;
  groups.reserve(merged.size());
  for (GroupDraft& draft : merged)
    groups.push_back(std::move(draft.group));
  return groups;
}

void keepGroupLeaders(CursorManager& manager, const std::vector<CursorGroup>& groups) {
  if (groups.size() == manager.cursors().size()) return;
  std::vector<const CursorGroup*> inListOrder;
  inListOrder.reserve(groups.size());
  for (const CursorGroup& group : groups)
    inListOrder.push_back(&group);
  std::sort(inListOrder.begin(), inListOrder.end(), [](const CursorGroup* a, const CursorGroup* b) {
    return a->first.order < b->first.order;
  });
  LiveCursorList leaders;
  leaders.reserve(groups.size());
  for (const CursorGroup* group : inListOrder)
    leaders.push_back(group->first.record);
  manager.setCursors(std::move(leaders));
}

void placeCursor(CursorState& cursor, TextPosition position) {
  cursor.line = position.line;
  cursor.column = position.column;
  cursor.selectionAnchor.reset();
  cursor.desiredColumn = position.column;
}

void placeSelection(CursorState& cursor, TextPosition anchor, TextPosition position) {
  placeCursor(cursor, position);
  cursor.selectionAnchor = anchor;
}

}  // namespace zanfo::editor::editing

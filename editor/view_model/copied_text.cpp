#include "editor/view_model/copied_text.h"

#include <algorithm>
#include <vector>

#include "editor/core/commands/cursor_groups.h"

namespace zanfo::editor {

namespace {

using editing::Claim;
using editing::HeldCursor;
using editing::selectionClaim;

std::string selectedText(const TextBuffer& buffer, const HeldCursor& cursor) {
  const Claim selection = selectionClaim(cursor);
  return buffer.getTextRange(selection.start, selection.end);
}

}  // namespace

std::string copiedText(const CursorManager& manager) {
  const TextBuffer& buffer = manager.buffer();
  // Held to the text, so that a stale cursor copies what a cut at it would take away.
  std::vector<HeldCursor> cursors = editing::holdCursors(manager);
  if (cursors.size() == 1) {
    const HeldCursor& only = cursors.front();
    return only.selected ? selectedText(buffer, only) : buffer.getLine(only.position.line) + "\n";
  }
  std::stable_sort(cursors.begin(), cursors.end(), [](const HeldCursor& a, const HeldCursor& b) {
    const Claim first = selectionClaim(a);
    const Claim second = selectionClaim(b);
    return first.start != second.start ? first.start < second.start : first.end < second.end;
  });
  const bool selections = std::any_of(cursors.begin(), cursors.end(), [](const HeldCursor& cursor) {
    const Claim selection = selectionClaim(cursor);
    return selection.end > selection.start;
  });
  std::string text;
  for (const HeldCursor& cursor : cursors) {
    if (&cursor != &cursors.front()) text += '\n';
    if (!selections) {
      text += buffer.getLineView(cursor.position.line);
    } else if (cursor.selected) {
      text += selectedText(buffer, cursor);
    }
  }
  return text;
}

bool anyCursorSelectsText(const CursorManager& manager) {
  const ReadOnlyCursors cursors = manager.readCursors();
  return std::any_of(cursors.begin(), cursors.end(), [](const CursorState& cursor) {
    return cursor.selectionAnchor && (cursor.selectionAnchor->line != cursor.line ||
                                      cursor.selectionAnchor->column != cursor.column);
  });
}

}  // namespace zanfo::editor

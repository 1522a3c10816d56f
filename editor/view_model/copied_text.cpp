/*
 * Turns the cursors into the text of a copy, together with the shape that tells a paste how to put
 * it back. The cursors are first held to the text, and everything after that works on those held
 * copies, so the manager's own cursors stay as they are. One selected cursor is answered first,
 * then cursors without any selected text, then the mixed case.
 */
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

// Each line that holds a cursor, once, with a line break behind it.
std::string linesOf(const TextBuffer& buffer, const std::vector<HeldCursor>& cursors) {
  std::vector<std::int64_t> lines;
  lines.reserve(cursors.size());
  for (const HeldCursor& cursor : cursors)
    lines.push_back(cursor.position.line);
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::string text;
  for (const std::int64_t line : lines) {
    text += buffer.getLineView(line);
    text += '\n';
  }
  return text;
}

}  // namespace

CopiedText copiedText(const CursorManager& manager) {
  const TextBuffer& buffer = manager.buffer();
  // Held to the text, so that a stale cursor copies what a cut at it would take away.
  std::vector<HeldCursor> cursors = editing::holdCursors(manager);
  // Tested before the search for non-empty selections, which would turn a lone empty selection
  // into a whole-line copy.
  if (cursors.size() == 1 && cursors.front().selected)
    return {selectedText(buffer, cursors.front()), CopiedShape::selection};
  const bool selections = std::any_of(cursors.begin(), cursors.end(), [](const HeldCursor& cursor) {
    const Claim selection = selectionClaim(cursor);
    return selection.end > selection.start;
  });
  if (!selections) return {linesOf(buffer, cursors), CopiedShape::wholeLines};
  // The order follows where selections start, then where they end, not the order the cursors were
  // added in.
  std::stable_sort(cursors.begin(), cursors.end(), [](const HeldCursor& a, const HeldCursor& b) {
    const Claim first = selectionClaim(a);
    const Claim second = selectionClaim(b);
    return first.start != second.start ? first.start < second.start : first.end < second.end;
  });
  std::string text;
  for (const HeldCursor& cursor : cursors) {
    // The break depends on position, not on content, so "ab", nothing and "cd" give "ab\n\ncd".
    if (&cursor != &cursors.front()) text += '\n';
    if (cursor.selected) text += selectedText(buffer, cursor);
  }
  return {std::move(text), CopiedShape::selection};
}

bool anyCursorSelectsText(const CursorManager& manager) {
  const ReadOnlyCursors cursors = manager.readCursors();
  return std::any_of(cursors.begin(), cursors.end(), [](const CursorState& cursor) {
    return cursor.selectionAnchor && (cursor.selectionAnchor->line != cursor.line ||
                                      cursor.selectionAnchor->column != cursor.column);
  });
}

}  // namespace zanfo::editor

// Indent and outdent: two spaces in at every cursor or selected line, up to two bytes of leading
// white space out of every touched line.
#include <algorithm>

#include "editor/core/commands/cursor_groups.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/text_change.h"

namespace zanfo::editor {

namespace {

using namespace editing;

constexpr std::string_view indentUnit = "  ";

// The lines a group's selection touches, the last one also when the selection ends at its
// start; the cursor's line without a selection.
std::pair<std::int64_t, std::int64_t> linesOf(const TextBuffer& buffer, const CursorGroup& group) {
  if (!group.selected) return {group.first->position.line, group.first->position.line};
  return {buffer.getOffsetLine(group.start), buffer.getOffsetLine(group.end)};
}

// Moves every group's cursor and selection along with the changed text; the groups' selections
// are the unions of their members'.
void placeGroups(const TextChange& change, const std::vector<CursorGroup>& groups, Side side) {
  for (const CursorGroup& group : groups) {
    if (!group.selected) {
      placeCursor(*group.first->record,
                  change.positionAt(change.mapOffset(group.first->head, side)));
      continue;
    }
    const TextPosition start = change.positionAt(change.mapOffset(group.start, side));
    const TextPosition end = change.positionAt(change.mapOffset(group.end, side));
    if (group.forward) {
      placeSelection(*group.first->record, start, end);
    } else {
      placeSelection(*group.first->record, end, start);
    }
  }
}

// What outdent takes off a line: two spaces, a space and a tab, one space or one tab.
std::int64_t outdentWidth(std::string_view line) {
  const std::size_t limit = std::min(indentUnit.size(), line.size());
  std::int64_t count = 0;
  for (std::size_t at = 0; at < limit; ++at) {
    if (line[at] == ' ') {
      ++count;
      continue;
    }
    if (line[at] == '\t') ++count;
    break;
  }
  return count;
}

}  // namespace

void indentCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  EditorCore& editor = context.editor;
  const TextBuffer& buffer = editor.document.buffer;
  TextChange change(editor);
  const std::vector<HeldCursor> cursors = holdCursors(editor.cursorManager);
  const std::vector<CursorGroup> groups = groupCursors(cursors, selectionClaim);
  // Each place gets one unit, however many cursors or selections ask for it.
  std::vector<std::int64_t> places;
  for (const CursorGroup& group : groups) {
    if (!group.selected) {
      places.push_back(group.first->head);
      continue;
    }
    const auto [first, last] = linesOf(buffer, group);
    for (std::int64_t line = first; line <= last; ++line)
      places.push_back(buffer.getLineOffset(line));
  }
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  change.reserve(places.size());
  for (auto place = places.rbegin(); place != places.rend(); ++place)
    change.add({*place, 0, std::string(indentUnit)}, "");
  change.apply();
  // Every position at an inserted unit goes behind it, so the selections take in the units of
  // their lines.
  placeGroups(change, groups, Side::after);
  keepGroupLeaders(editor.cursorManager, groups);
  change.record();
}

void outdentCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  EditorCore& editor = context.editor;
  const TextBuffer& buffer = editor.document.buffer;
  TextChange change(editor);
  const std::vector<HeldCursor> cursors = holdCursors(editor.cursorManager);
  const std::vector<CursorGroup> groups = groupCursors(cursors, selectionClaim);
  // The groups stand in document order, so their lines ascend and two groups share at most a
  // line at their meeting point.
  std::vector<TextEdit> removals;
  std::int64_t lastVisited = -1;
  for (const CursorGroup& group : groups) {
    const auto [first, last] = linesOf(buffer, group);
    for (std::int64_t line = std::max(first, lastVisited + 1); line <= last; ++line) {
      const std::int64_t width = outdentWidth(buffer.getLineView(line));
      if (width > 0) removals.push_back({buffer.getLineOffset(line), width, ""});
    }
    lastVisited = std::max(lastVisited, last);
  }
  if (removals.empty()) return;
  change.reserve(removals.size());
  for (auto removal = removals.rbegin(); removal != removals.rend(); ++removal) {
    std::string removed =
        buffer.getTextRange(removal->offset, removal->offset + removal->deleteCount);
    change.add(std::move(*removal), std::move(removed));
  }
  change.apply();
  // A cursor moves by what its own line lost, and not past the line's start.
  placeGroups(change, groups, Side::before);
  keepGroupLeaders(editor.cursorManager, groups);
  change.record(Merge::never);
}

}  // namespace zanfo::editor

// The two delete commands: what each cursor removes, then one removal for all of them.
#include <algorithm>
#include <vector>

#include "base/text_clusters.h"
#include "editor/core/commands/cursor_groups.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/editing_helpers.h"
#include "editor/core/commands/text_change.h"

namespace zanfo::editor {

namespace {

using namespace editing;

// The selection; else the cluster before the cursor (of a letter and its marks, the last mark:
// base/text_clusters.h), or both characters of an empty pair around it; at a line's start the
// line break before it; nothing at the start of the text.
Claim claimLeftOf(const TextBuffer& buffer, const HeldCursor& cursor) {
  if (cursor.selected) return selectionClaim(cursor);
  const auto [line, column] = cursor.position;
  if (column > 0) {
    const std::string_view text = buffer.getLineView(line);
    const auto at = static_cast<std::size_t>(column);
    if (at < text.size() && isMatchingPair(text.substr(at - 1, 1), text.substr(at, 1)))
      return {cursor.head - 1, cursor.head + 1};
    return {cursor.head - column + backspaceStart(text, column), cursor.head};
  }
  if (line > 0) return {cursor.head - 1, cursor.head};
  return {cursor.head, cursor.head};
}

// The selection; else the cluster after the cursor, whole; at a line's end the line break after
// it; nothing at the end of the text.
Claim claimRightOf(const TextBuffer& buffer, const HeldCursor& cursor) {
  if (cursor.selected) return selectionClaim(cursor);
  const auto [line, column] = cursor.position;
  const std::string_view text = buffer.getLineView(line);
  if (column < static_cast<std::int64_t>(text.size()))
    return {cursor.head, cursor.head - column + clusterEnd(text, column)};
  if (line < buffer.getLineCount() - 1) return {cursor.head, cursor.head + 1};
  return {cursor.head, cursor.head};
}

// Removes what every cursor claims and leaves each cursor where its removal was. Nothing at all
// changes, and nothing is recorded, when no cursor has anything to remove; an empty selection
// counts as something: it is dropped, with an edit that removes nothing.
template <typename ClaimOf>
void removeClaimedText(EditorCore& editor, ClaimOf claimOf) {
  const TextBuffer& buffer = editor.document.buffer;
  TextChange change(editor);
  const std::vector<HeldCursor> cursors = holdCursors(editor.cursorManager);
  const std::vector<CursorGroup> groups =
      groupCursors(cursors, [&](const HeldCursor& cursor) { return claimOf(buffer, cursor); });
  change.reserve(groups.size());
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    if (group->end > group->start || group->selected) {
      change.add({group->start, group->end - group->start, ""},
                 buffer.getTextRange(group->start, group->end));
    }
  }
  if (change.empty()) return;
  change.apply();
  std::int64_t shift = 0;
  for (const CursorGroup& group : groups) {
    placeCursor(*group.first->record, change.positionAt(group.start + shift));
    shift -= group.end - group.start;
  }
  keepGroupLeaders(editor.cursorManager, groups);
  change.record();
}

}  // namespace

void deleteLeftCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  removeClaimedText(context.editor, claimLeftOf);
}

void deleteRightCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  removeClaimedText(context.editor, claimRightOf);
}

void removeSelections(EditorCore& editor) {
  removeClaimedText(
      editor, [](const TextBuffer&, const HeldCursor& cursor) { return selectionClaim(cursor); });
}

void removeCursorLines(EditorCore& editor) {
  const TextBuffer& buffer = editor.document.buffer;
  // Runs of adjacent lines that hold cursors, each claimed whole, so that the cursors of one run
  // share its text and end as one cursor on the place it leaves.
  struct Run {
    std::int64_t first;
    std::int64_t last;
  };
  std::vector<std::int64_t> lines;
  for (const HeldCursor& cursor : holdCursors(editor.cursorManager))
    lines.push_back(cursor.position.line);
  std::sort(lines.begin(), lines.end());
  std::vector<Run> runs;
  for (const std::int64_t line : lines) {
    if (!runs.empty() && line <= runs.back().last + 1) {
      runs.back().last = line;
    } else {
      runs.push_back({line, line});
    }
  }
  const std::int64_t lastLine = buffer.getLineCount() - 1;
  removeClaimedText(editor, [&](const TextBuffer&, const HeldCursor& cursor) {
    const Run& run = *std::partition_point(
        runs.begin(), runs.end(), [&](const Run& r) { return r.last < cursor.position.line; });
    const std::int64_t end =
        run.last < lastLine ? buffer.getLineOffset(run.last + 1) : buffer.getLength();
    return Claim{buffer.getLineOffset(run.first), end};
  });
}

}  // namespace zanfo::editor

// The typing command: overtyping closers, wrapping selections, closing pairs, plain insertion.
#include <algorithm>
#include <string>

#include "base/text_clusters.h"
#include "editor/core/commands/cursor_groups.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/editing_helpers.h"
#include "editor/core/commands/text_change.h"

namespace zanfo::editor {

namespace {

using namespace editing;

enum class Rule { plain, overtype, wrap, autoClose };

bool allGroups(const std::vector<CursorGroup>& groups, auto&& test) {
  return std::all_of(groups.begin(), groups.end(), test);
}

// Only a text of one byte has rules of its own; any other text goes in as it is.
Rule chooseRule(std::string_view text, const std::vector<CursorGroup>& groups,
                const TextBuffer& buffer) {
  if (text.size() != 1) return Rule::plain;
  const bool closing = isClosingBracket(text);
  const bool quote = isQuote(text);
  const auto lineOf = [&buffer](const CursorGroup& group) {
    return buffer.getLineView(group.first->position.line);
  };
  if (closing || quote) {
    // The closer alone: one that carries a mark is another character as the user sees it.
    const auto followedByText = [&](const CursorGroup& group) {
      const std::int64_t column = group.first->position.column;
      return !group.selected &&
             byteAt(lineOf(group), column) == static_cast<unsigned char>(text.front()) &&
             clusterEnd(lineOf(group), column) == column + 1;
    };
    if (allGroups(groups, followedByText)) return Rule::overtype;
  }
  if (getClosingPair(text).empty() || closing) return Rule::plain;
  if (!allGroups(groups, [](const CursorGroup& group) { return !group.selected; }))
    return Rule::wrap;
  if (!quote) return Rule::autoClose;
  const auto mayClose = [&](const CursorGroup& group) {
    return shouldAutoClose(lineOf(group), group.first->position.column);
  };
  return allGroups(groups, mayClose) ? Rule::autoClose : Rule::plain;
}

// Steps every cursor over the character that follows it; the text stays as it is.
void overtype(const std::vector<CursorGroup>& groups) {
  for (const CursorGroup& group : groups) {
    const TextPosition at = group.first->position;
    placeCursor(*group.first->record, {at.line, at.column + 1});
  }
}

// Puts the typed opening character and its partner around every selection, which keeps
// selecting the same text; cursors without a selection stay where they are.
void wrapSelections(TextChange& change, const std::vector<CursorGroup>& groups,
                    std::string_view opener, std::string_view closer) {
  change.reserve(2 * groups.size());
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    if (!group->selected) continue;
    // Both at one offset when the selection is empty: the opener, listed later, lands in front.
    change.add({group->end, 0, std::string(closer)}, "");
    change.add({group->start, 0, std::string(opener)}, "");
  }
  change.apply();
  std::int64_t shift = 0;
  for (const CursorGroup& group : groups) {
    if (!group.selected) {
      placeCursor(*group.first->record, change.positionAt(group.first->head + shift));
      continue;
    }
    const TextPosition start = change.positionAt(group.start + shift + 1);
    const TextPosition end = change.positionAt(group.end + shift + 1);
    if (group.forward) {
      placeSelection(*group.first->record, start, end);
    } else {
      placeSelection(*group.first->record, end, start);
    }
    shift += 2;
  }
}

// Where the caret goes after a text typed to end at `at`: behind the cluster it ends in, when
// the text joined what follows it (a letter typed before a lone mark), since the caret stops
// only between clusters.
TextPosition afterTyped(const TextBuffer& buffer, TextPosition at) {
  return {at.line, clusterBoundaryFrom(buffer.getLineView(at.line), at.column)};
}

// Inserts `inserted` at every cursor, replacing its selection, and puts the cursor `stepIn`
// bytes into what it inserted.
void insertAtEveryCursor(TextChange& change, const TextBuffer& buffer,
                         const std::vector<CursorGroup>& groups, const std::string& inserted,
                         std::int64_t stepIn) {
  change.reserve(groups.size());
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    change.add({group->start, group->end - group->start, inserted},
               buffer.getTextRange(group->start, group->end));
  }
  change.apply();
  std::int64_t shift = 0;
  for (const CursorGroup& group : groups) {
    placeCursor(*group.first->record,
                afterTyped(buffer, change.positionAt(group.start + shift + stepIn)));
    shift += static_cast<std::int64_t>(inserted.size()) - (group.end - group.start);
  }
}

}  // namespace

void typeCommand(const CommandContext& context, const std::optional<CommandArgs>& args) {
  EditorCore& editor = context.editor;
  const TextBuffer& buffer = editor.document.buffer;
  const std::string text = args && args->text ? *args->text : std::string();
  TextChange change(editor);
  const std::vector<HeldCursor> cursors = holdCursors(editor.cursorManager);
  const std::vector<CursorGroup> groups = groupCursors(cursors, selectionClaim);
  const std::string closer(getClosingPair(text));

  switch (chooseRule(text, groups, buffer)) {
    case Rule::overtype:
      overtype(groups);
      keepGroupLeaders(editor.cursorManager, groups);
      return;
    case Rule::wrap:
      wrapSelections(change, groups, text, closer);
      break;
    case Rule::autoClose:
      insertAtEveryCursor(change, buffer, groups, text + closer, 1);
      break;
    case Rule::plain:
      insertAtEveryCursor(change, buffer, groups, text, static_cast<std::int64_t>(text.size()));
      break;
  }
  keepGroupLeaders(editor.cursorManager, groups);
  change.record();
}

}  // namespace zanfo::editor

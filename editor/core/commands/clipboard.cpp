#include "editor/core/commands/clipboard.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "base/module_set_up.h"
#include "editor/core/commands/cursor_groups.h"
#include "editor/core/commands/text_change.h"
#include "editor/core/diff/diff_compute.h"

namespace zanfo::editor {

namespace {

using namespace editing;

std::string& clipboardText() {
  static std::string text;
  return text;
}

// The primary cursor is read as cut removes: held to the text, so that a stale cursor copies
// what cut would take away.
void copyCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  const CursorManager& cursors = context.editor.cursorManager;
  const TextBuffer& buffer = context.editor.document.buffer;
  const HeldCursor primary = holdCursor(cursors, *cursors.primary(), 0);
  if (primary.selected) {
    const Claim selection = selectionClaim(primary);
    setClipboard(buffer.getTextRange(selection.start, selection.end));
    return;
  }
  setClipboard(buffer.getLine(primary.position.line) + "\n");
}

// Removes the primary cursor's line with its line break (the last line keeps the break before
// it, so an empty last line remains); the other cursors move with the text.
void cutLine(EditorCore& editor) {
  const TextBuffer& buffer = editor.document.buffer;
  TextChange change(editor);
  const std::vector<HeldCursor> cursors = holdCursors(editor.cursorManager);
  const std::int64_t line = cursors.front().position.line;
  const std::int64_t start = buffer.getLineOffset(line);
  const std::int64_t count =
      buffer.getLineLength(line) + (line < buffer.getLineCount() - 1 ? 1 : 0);
  change.add({start, count, ""}, buffer.getTextRange(start, start + count));
  change.apply();
  placeCursor(*cursors.front().record, change.positionAt(start));
  followChange(change, cursors, 1);
  change.record(Merge::never);
}

// Each cursor, in document order, gets the piece of the same rank; selections stay as text and
// are dropped. Answers false, changing nothing, when the pieces do not match the cursors.
bool pasteOnePiecePerCursor(EditorCore& editor, const std::vector<std::string_view>& pieces) {
  const std::vector<HeldCursor> cursors = holdCursors(editor.cursorManager);
  const std::vector<CursorGroup> groups = groupCursors(cursors, [](const HeldCursor& cursor) {
    return Claim{cursor.head, cursor.head};
  });
  if (groups.size() < 2 || groups.size() != pieces.size()) return false;
  TextChange change(editor);
  change.reserve(groups.size());
  for (std::size_t i = groups.size(); i-- > 0;)
    change.add({groups[i].first->head, 0, std::string(pieces[i])}, "");
  change.apply();
  std::int64_t shift = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    shift += static_cast<std::int64_t>(pieces[i].size());
    placeCursor(*groups[i].first->record, change.positionAt(groups[i].first->head + shift));
  }
  keepGroupLeaders(editor.cursorManager, groups);
  change.record(Merge::never);
  return true;
}

// The lines of the text, each with the line break behind it; a last piece without one counts
// as a line too.
std::vector<std::string_view> wholeLinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return lines;
}

}  // namespace

void pasteWholeLines(EditorCore& editor, std::string_view text) {
  const TextBuffer& buffer = editor.document.buffer;
  const std::vector<HeldCursor> cursors = holdCursors(editor.cursorManager);
  const std::vector<CursorGroup> groups = groupCursors(cursors, [](const HeldCursor& cursor) {
    return Claim{cursor.head, cursor.head};
  });
  // The groups are in document order, so their lines ascend.
  std::vector<std::int64_t> lines;
  for (const CursorGroup& group : groups) {
    const std::int64_t line = group.first->position.line;
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  }
  const std::vector<std::string_view> copied = wholeLinesOf(text);
  const bool onePerLine = copied.size() == lines.size();
  TextChange change(editor);
  change.reserve(lines.size());
  for (std::size_t i = lines.size(); i-- > 0;)
    change.add({buffer.getLineOffset(lines[i]), 0, std::string(onePerLine ? copied[i] : text)}, "");
  change.apply();
  for (const CursorGroup& group : groups)
    placeCursor(*group.first->record,
                change.positionAt(change.mapOffset(group.first->head, Side::after)));
  keepGroupLeaders(editor.cursorManager, groups);
  change.record(Merge::never);
}

void setClipboard(std::string text) {
  clipboardText() = std::move(text);
}

const std::string& getClipboard() {
  return clipboardText();
}

void registerClipboardCommands(CommandRegistry& registry) {
  registry.registerCommand("editor.action.copy", copyCommand);
  registry.registerCommand("editor.action.cut", [&registry](const CommandContext& context,
                                                            const std::optional<CommandArgs>&) {
    registry.execute("editor.action.copy", context);
    if (context.editor.cursorManager.primary()->selectionAnchor) {
      registry.execute("editor.action.deleteLeft", context);
      return;
    }
    cutLine(context.editor);
  });
  registry.registerCommand(
      "editor.action.paste",
      [&registry](const CommandContext& context, const std::optional<CommandArgs>& args) {
        // The text given (the system clipboard's, from the host), else the editor's own; a copy:
        // typing it may copy or cut again through a nested command.
        const std::string text =
            args && args->text && !args->text->empty() ? *args->text : getClipboard();
        if (text.empty()) return;
        // Split as a diff splits a text into lines: k line breaks give k + 1 pieces.
        if (pasteOnePiecePerCursor(context.editor, splitDiffLines(text))) return;
        registry.execute("editor.action.type", context, CommandArgs{text, {}, {}, {}});
      });
}

void initCoreCommandsClipboard() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreCommandsClipboard", [] { clipboardText().clear(); });
}

}  // namespace zanfo::editor

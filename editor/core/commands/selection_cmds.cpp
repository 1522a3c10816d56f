#include "editor/core/commands/selection_cmds.h"

#include <atomic>

#include "base/module_set_up.h"
#include "editor/core/cursor/word_boundary.h"

namespace zanfo::editor {

namespace {

void selectAllCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  EditorCore& editor = context.editor;
  const TextBuffer& buffer = editor.document.buffer;
  const std::int64_t last = buffer.getLineCount() - 1;
  editor.cursorManager.reset(last, buffer.getLineLength(last));
  editor.cursorManager.primary()->selectionAnchor = TextPosition{0, 0};
}

// The primary cursor's line, held to the text: a cursor left on a line that is gone selects on
// the last line.
std::int64_t primaryLine(EditorCore& editor) {
  return editor.cursorManager.clampLine(editor.cursorManager.primary()->line);
}

// The word, or the single white-space or punctuation character, at the primary cursor.
void selectWordCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  EditorCore& editor = context.editor;
  CursorState& primary = *editor.cursorManager.primary();
  const std::int64_t line = primaryLine(editor);
  const auto [start, end] =
      getWordAtColumn(editor.document.buffer.getLineView(line), primary.column);
  primary.line = line;
  primary.selectionAnchor = TextPosition{line, start};
  primary.column = end;
  primary.desiredCell.reset();
}

// The primary cursor's line with its line break; the last line up to the end of the text.
void selectLineCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  EditorCore& editor = context.editor;
  const TextBuffer& buffer = editor.document.buffer;
  CursorState& primary = *editor.cursorManager.primary();
  const std::int64_t line = primaryLine(editor);
  primary.selectionAnchor = TextPosition{line, 0};
  if (line < buffer.getLineCount() - 1) {
    primary.line = line + 1;
    primary.column = 0;
  } else {
    primary.line = line;
    primary.column = buffer.getLineLength(line);
  }
  primary.desiredCell.reset();
}

}  // namespace

void registerSelectionCommands(CommandRegistry& registry) {
  registry.registerCommand("editor.action.selectAll", selectAllCommand);
  registry.registerCommand("editor.action.selectWord", selectWordCommand);
  registry.registerCommand("editor.action.selectLine", selectLineCommand);
}

void initCoreCommandsSelectionCmds() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreCommandsSelectionCmds");
}

}  // namespace zanfo::editor

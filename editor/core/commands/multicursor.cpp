/*
 * Binds the cursor-adding ids to calls on the cursor manager. Four of them take no arguments and
 * go through one template straight to a member function. The fifth reads a line and a column,
 * holds both to the text and adds a cursor there, or does nothing when either is unusable.
 */
#include "editor/core/commands/multicursor.h"

#include <atomic>

#include "base/module_set_up.h"
#include "editor/core/commands/number_args.h"

namespace zanfo::editor {

namespace {

// A cursor at the position held to the text. A missing or non-finite line or column adds none.
void addCursorAtPositionCommand(const CommandContext& context,
                                const std::optional<CommandArgs>& args) {
  if (!args) return;
  EditorCore& editor = context.editor;
  const TextBuffer& buffer = editor.document.buffer;
  const std::optional<std::int64_t> line =
      editing::heldNumber(args->line, 0, buffer.getLineCount() - 1);
  if (!line) return;
  // The upper limit is the length of the line just held, so the line must be settled first. In a
  // line of length 5, column 9.7 becomes 5 and -3 becomes 0.
  const std::optional<std::int64_t> column =
      editing::heldNumber(args->column, 0, buffer.getLineLength(*line));
  if (!column) return;
  editor.cursorManager.addCursorAt(*line, *column);
}

// The member function is a template argument, so each instance is a plain function that captures
// nothing and fits the handler's signature.
template <void (CursorManager::*add)()>
void addCursors(const CommandContext& context, const std::optional<CommandArgs>&) {
  (context.editor.cursorManager.*add)();
}

}  // namespace

void registerMulticursorCommands(CommandRegistry& registry) {
  registry.registerCommand("editor.action.addCursorAbove",
                           addCursors<&CursorManager::addCursorAbove>);
  registry.registerCommand("editor.action.addCursorBelow",
                           addCursors<&CursorManager::addCursorBelow>);
  registry.registerCommand("editor.action.addNextOccurrence",
                           addCursors<&CursorManager::addNextOccurrence>);
  registry.registerCommand("editor.action.selectAllOccurrences",
                           addCursors<&CursorManager::selectAllOccurrences>);
  registry.registerCommand("editor.action.addCursorAtPosition", addCursorAtPositionCommand);
}

void initCoreCommandsMulticursor() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreCommandsMulticursor");
}

}  // namespace zanfo::editor

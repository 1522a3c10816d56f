#include "editor/core/commands/editing.h"

#include <atomic>

namespace zanfo::editor {

void registerEditingCommands(CommandRegistry& registry) {
  registry.registerCommand("editor.action.type", typeCommand);
  registry.registerCommand("editor.action.deleteLeft", deleteLeftCommand);
  registry.registerCommand("editor.action.deleteRight", deleteRightCommand);
  registry.registerCommand("editor.action.insertLineAfter", insertLineAfterCommand);
  registry.registerCommand("editor.action.indent", indentCommand);
  registry.registerCommand("editor.action.outdent", outdentCommand);
  registry.registerCommand("editor.action.undo", undoCommand);
  registry.registerCommand("editor.action.redo", redoCommand);
}

void initCoreCommandsEditing() {
  static std::atomic<bool> initialised{false};
  if (initialised.exchange(true)) return;
  // The handlers keep no state; the set-up only marks the module ready.
}

}  // namespace zanfo::editor

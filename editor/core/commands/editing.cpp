/*
 * Binds the editing ids to their handlers and sets the module up once per process.
 */
#include "editor/core/commands/editing.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {

void registerEditingCommands(CommandRegistry& registry) {
  // The order of these calls is the order in which the registry lists the ids; an id registered
  // twice keeps its first place and takes the later handler.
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
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreCommandsEditing");
}

}  // namespace zanfo::editor

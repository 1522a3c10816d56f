#pragma once

#include "editor/core/commands/registry.h"

namespace zanfo::editor {

// Registers "editor.action.selectAll" (one cursor selecting the whole text),
// "editor.action.selectWord" and "editor.action.selectLine" (the primary cursor selects its word,
// or its line with the line break; the other cursors stay as they are).
void registerSelectionCommands(CommandRegistry& registry);

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreCommandsSelectionCmds();

}  // namespace zanfo::editor

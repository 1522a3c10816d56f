#pragma once

#include "editor/core/commands/registry.h"

namespace zanfo::editor {

// Registers the commands that add cursors: "editor.action.addCursorAbove",
// "editor.action.addCursorBelow", "editor.action.addNextOccurrence",
// "editor.action.selectAllOccurrences" and "editor.action.addCursorAtPosition" (at `args.line`
// and `args.column`, counted from 0).
void registerMulticursorCommands(CommandRegistry& registry);

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreCommandsMulticursor();

}  // namespace zanfo::editor

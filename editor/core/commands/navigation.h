#pragma once

#include "editor/core/commands/registry.h"

namespace zanfo::editor {

// Registers the twenty-five cursor moves: by character and line, by word, to the line's start
// and end, to the document's start and end, by page (each plain and extending the selection),
// and "editor.action.goToLine" with `args.lineNumber` counted from 0.
void registerNavigationCommands(CommandRegistry& registry);

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreCommandsNavigation();

}  // namespace zanfo::editor

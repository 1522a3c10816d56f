#pragma once

#include "editor/core/commands/registry.h"

namespace zanfo::editor {

// Fills an editor's registry with all of its command families in the order an editor registers
// them: editing, navigation, selection, clipboard, multi-cursor; 44 ids. The clipboard commands
// run other commands through the registry, which must outlive them.
void registerEditorCommands(CommandRegistry& registry);

}  // namespace zanfo::editor

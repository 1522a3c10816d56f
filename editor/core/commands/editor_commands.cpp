/*
 * Fills one registry by calling the five family registrations in turn; their order decides how the
 * ids are listed, and an id bound twice would keep the later handler.
 */
#include "editor/core/commands/editor_commands.h"

#include "editor/core/commands/clipboard.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/multicursor.h"
#include "editor/core/commands/navigation.h"
#include "editor/core/commands/selection_cmds.h"

namespace zanfo::editor {

void registerEditorCommands(CommandRegistry& registry) {
  registerEditingCommands(registry);
  registerNavigationCommands(registry);
  registerSelectionCommands(registry);
  registerClipboardCommands(registry);
  registerMulticursorCommands(registry);
}

}  // namespace zanfo::editor

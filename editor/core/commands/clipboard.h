#pragma once

#include <string>
#include <string_view>

#include "editor/core/commands/registry.h"

namespace zanfo::editor {

// The editor's own clipboard text: one for the whole process, shared by every editor as a
// clipboard is, and empty until something is copied. The platform's pasteboard is the host's.
void setClipboard(std::string text);
const std::string& getClipboard();

// Registers "editor.action.copy" (the primary cursor's selection, or its line with a line break),
// "editor.action.cut" (the same, then removed: a selection by deleting left, a line by removing
// it) and "editor.action.paste" (the clipboard text typed at every cursor, or one of its lines at
// each cursor when it has as many lines as there are cursors; a text given with the command
// takes the clipboard text's place). Cut and paste run other commands through this registry,
// which must outlive them.
void registerClipboardCommands(CommandRegistry& registry);

// Module set-up in the editor's start-up order: empties the clipboard text; later calls do nothing.
void initCoreCommandsClipboard();

}  // namespace zanfo::editor

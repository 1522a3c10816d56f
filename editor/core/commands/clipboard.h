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

// Puts a copy of whole lines (each ending in "\n") in at the start of the lines that hold
// cursors, each cursor staying on its own text: one copied line above each such line, in document
// order, when there are as many of both; else the whole text above each of them. No command of
// its own: the paste of a copy taken where no cursor selected anything.
void pasteWholeLines(EditorCore& editor, std::string_view text);

// Module set-up in the editor's start-up order: empties the clipboard text; later calls do nothing.
void initCoreCommandsClipboard();

}  // namespace zanfo::editor

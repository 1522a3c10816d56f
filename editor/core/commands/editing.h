#pragma once

#include <optional>

#include "editor/core/commands/registry.h"

namespace zanfo::editor {

// The basic editing commands. Each works on all cursors at once (new line after, alone, on the
// primary cursor): its edits are computed against the unchanged text, applied in one call, the
// cursors are placed, and the change is recorded as one undo entry.
//
// Beyond the single cursor, every handler keeps the text and its undo entry in agreement:
// cursors on one position, and cursors whose edits would share text, act as one cursor (only the
// first of them in the cursor list remains); cursors are placed by what all the edits did, not
// only their own; positions are held to the text and to character boundaries before use, and
// deletions take whole UTF-8 characters.

// "editor.action.type": inserts `args.text` at every cursor, replacing selections; a single
// closing bracket or quote that follows every cursor is stepped over, an opening bracket or
// quote wraps selections or gets its partner.
void typeCommand(const CommandContext& context, const std::optional<CommandArgs>& args);
// "editor.action.deleteLeft": removes each selection, or the character before each cursor (both
// characters of an empty pair around it), or the line break before a cursor at a line's start.
void deleteLeftCommand(const CommandContext& context, const std::optional<CommandArgs>& args);
// "editor.action.deleteRight": removes each selection, the character after each cursor, or the
// line break at the end of its line.
void deleteRightCommand(const CommandContext& context, const std::optional<CommandArgs>& args);
// Removes the selection of every cursor that has one, as deleting left does, and nothing at the
// other cursors, which move with the text. No command of its own: a cut at several cursors takes
// what their copy took.
void removeSelections(EditorCore& editor);
// Removes every line that holds a cursor, with its line break (the last line keeps the break
// before it, so an empty last line remains); each cursor goes to the start of the line that took
// its line's place, and the cursors of adjacent lines become one. No command of its own: a cut
// where no cursor selects anything takes the lines its copy took.
void removeCursorLines(EditorCore& editor);
// "editor.action.insertLineAfter": breaks the line at the primary cursor, keeping its indentation
// (one unit more after an opening brace, and a brace pair around the cursor opens onto three
// lines).
void insertLineAfterCommand(const CommandContext& context, const std::optional<CommandArgs>& args);
// "editor.action.indent": two spaces at every cursor without a selection and at the start of
// every line a selection touches.
void indentCommand(const CommandContext& context, const std::optional<CommandArgs>& args);
// "editor.action.outdent": up to two bytes of leading spaces and tabs off the line of every
// cursor and every line a selection touches, each line once.
void outdentCommand(const CommandContext& context, const std::optional<CommandArgs>& args);
// "editor.action.undo" and "editor.action.redo": one step of the history; one cursor remains,
// where the first cursor stood before (undo) or after (redo) the step.
void undoCommand(const CommandContext& context, const std::optional<CommandArgs>& args);
void redoCommand(const CommandContext& context, const std::optional<CommandArgs>& args);

// Registers the eight commands above in the order type, deleteLeft, deleteRight,
// insertLineAfter, indent, outdent, undo, redo.
void registerEditingCommands(CommandRegistry& registry);

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreCommandsEditing();

}  // namespace zanfo::editor

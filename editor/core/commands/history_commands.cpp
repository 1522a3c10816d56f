// Undo and redo: the undo manager replays the step, the handler places the one cursor.
#include "editor/core/commands/editing.h"

namespace zanfo::editor {

namespace {

// A step recorded without cursors leaves the cursors as they are.
void placeAtFirstSaved(CursorManager& cursors, const std::optional<CursorList>& saved) {
  if (!saved || saved->empty()) return;
  cursors.reset(saved->front().line, saved->front().column);
}

}  // namespace

void undoCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  EditorCore& editor = context.editor;
  placeAtFirstSaved(editor.cursorManager, editor.undoManager.undo());
}

void redoCommand(const CommandContext& context, const std::optional<CommandArgs>&) {
  EditorCore& editor = context.editor;
  placeAtFirstSaved(editor.cursorManager, editor.undoManager.redo());
}

}  // namespace zanfo::editor

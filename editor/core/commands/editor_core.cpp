/*
 * Builds the editing core by giving the cursor manager and the undo manager the same document
 * buffer, and passes on the page size.
 */
#include "editor/core/commands/editor_core.h"

namespace zanfo::editor {

EditorCore::EditorCore(EditorDocument& document, EditorViewport& viewport, UndoManager::Clock clock)
    : document(document),
      cursorManager(document.buffer),
      viewport(viewport),
      undoManager(document.buffer, std::move(clock)) {}

void EditorCore::syncPageSize() {
  cursorManager.setPageSize(viewport.getLinesPerPage());
}

}  // namespace zanfo::editor

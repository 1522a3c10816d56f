#pragma once

#include "editor/core/cursor/cursor_manager.h"
#include "editor/core/document/document.h"
#include "editor/core/history/undo_manager.h"
#include "editor/core/viewport/editor_viewport.h"

namespace zanfo::editor {

// The part of an editor that its commands work on: the document, its cursors, its undo history
// and the viewport that shows it. The view model owns one (or is one); command handlers reach it
// through their context and nothing else.
//
// The cursor manager and the undo manager work on the document's buffer, which never changes
// identity. The document and the viewport belong to the owner and must outlive the core; the
// viewport is not called while the core is built, so an owner may pass one it is still building.
class EditorCore {
 public:
  // The clock serves the undo manager's merging of quick keys; by default the system clock.
  EditorCore(EditorDocument& document, EditorViewport& viewport, UndoManager::Clock clock = {});
  EditorCore(const EditorCore&) = delete;
  EditorCore& operator=(const EditorCore&) = delete;

  // Gives the cursor manager's page moves the viewport's page size; called by the owner once
  // the viewport knows its size, and again after every resize.
  void syncPageSize();

  EditorDocument& document;
  CursorManager cursorManager;
  EditorViewport& viewport;
  UndoManager undoManager;
};

}  // namespace zanfo::editor

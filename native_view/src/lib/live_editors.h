#pragma once

#include <memory>

#include "native_view/src/editor_view/editor_view.h"
#include "native_view/src/lib/kolt_editor.h"

namespace zanfo::native_view::live_editors {

// The editors between kolt_editor_create and kolt_editor_destroy. Handles are numbers counted up
// from 1 and never reused, so a handle kept past its editor's end can never reach another editor.

KoltEditorHandle add(std::unique_ptr<EditorView> editor);
// The live editor of the handle; null for 0, an unknown or a destroyed handle.
EditorView* find(KoltEditorHandle handle);
// Takes the editor out; null when there is none.
std::unique_ptr<EditorView> remove(KoltEditorHandle handle);

}  // namespace zanfo::native_view::live_editors

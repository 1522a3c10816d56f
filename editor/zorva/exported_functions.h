#pragma once

#include <string_view>

#include "native_view/src/lib/kolt_editor.h"

namespace zanfo::editor::zorva {

// The functions the editor module offers the application besides the editor itself.

// The newest live editor's native view, ready to be placed as a widget; null before the first
// editor and after the newest one was disposed.
QWidget* createEditorZorvaWidget();

// Keeps a JSON array of decoration overlays on the newest editor's view from its next frame on;
// "[]" or less keeps none.
void setPersistentDecorations(std::string_view json);

// Colours of a native view of the module's interface, components from 0 to 1 passed unchanged.
void editorSetBgColor(KoltEditorHandle handle, double r, double g, double b);
void editorSetFgColor(KoltEditorHandle handle, double r, double g, double b);
void editorSetGutterFgColor(KoltEditorHandle handle, double r, double g, double b);
void editorSetSelectionColor(KoltEditorHandle handle, double r, double g, double b, double a);
void editorSetCursorColor(KoltEditorHandle handle, double r, double g, double b);

}  // namespace zanfo::editor::zorva

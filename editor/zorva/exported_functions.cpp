#include "editor/zorva/exported_functions.h"

#include "editor/zorva/editor_module_state.h"

namespace zanfo::editor::zorva {
namespace {

// Calls one method of the module's interface; nothing before the module is set up.
template <typename Call>
void withModuleInterface(Call call) {
  if (native::EditorFFI* ffi = editorModuleState().nativeInterface.get()) call(*ffi);
}

}  // namespace

QWidget* createEditorZorvaWidget() {
  const NativeViewRef& newest = editorModuleState().lastNativeView;
  if (!newest.isSet()) return nullptr;
  return newest.ffi->nsview(newest.handle);
}

void setPersistentDecorations(std::string_view json) {
  editorModuleState().persistentDecorationsJson = json;
}

void editorSetBgColor(KoltEditorHandle handle, double r, double g, double b) {
  withModuleInterface([&](native::EditorFFI& ffi) { ffi.setBgColor(handle, r, g, b); });
}

void editorSetFgColor(KoltEditorHandle handle, double r, double g, double b) {
  withModuleInterface([&](native::EditorFFI& ffi) { ffi.setFgColor(handle, r, g, b); });
}

void editorSetGutterFgColor(KoltEditorHandle handle, double r, double g, double b) {
  withModuleInterface([&](native::EditorFFI& ffi) { ffi.setGutterFgColor(handle, r, g, b); });
}

void editorSetSelectionColor(KoltEditorHandle handle, double r, double g, double b, double a) {
  withModuleInterface([&](native::EditorFFI& ffi) { ffi.setSelectionColor(handle, r, g, b, a); });
}

void editorSetCursorColor(KoltEditorHandle handle, double r, double g, double b) {
  withModuleInterface([&](native::EditorFFI& ffi) { ffi.setCursorColor(handle, r, g, b); });
}

}  // namespace zanfo::editor::zorva

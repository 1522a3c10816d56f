#include "editor/zorva/exported_functions.h"

#include <optional>
#include <string>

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
  EditorModuleState& state = editorModuleState();
  const NativeViewRef& newest = state.lastNativeView;
  const std::optional<std::string> before(persistentDecorationsFor(newest));
  state.persistentDecorationsJson = json;
  // Frames carry the decorations, so a change shows with the newest view's next frame, which is
  // asked for here because nothing else may ask for one soon.
  if (before != persistentDecorationsFor(newest)) requestFrameOnNextTick(newest);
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

#pragma once

#include "editor/native/ffi_methods.h"

namespace zanfo::editor::native {

// How a cursor is drawn; the native view draws any other value as Line.
enum class CursorStyle : int { Line = 0, Block = 1, Underline = 2 };

// The whole native view function interface as one object with one method per kolt_editor_*
// function, arguments in the same order (the list is in ffi_methods.h). The host reaches native
// views only through such an object, so the real view (NativeEditorFFI) and the call recorder
// (NoOpFFI) are interchangeable and the editor component, its poll loop and its frames can be
// tested without a window.
//
// A handle means something only to the object that created it. Numbers are 64-bit floats, as
// they cross the native interface; texts are UTF-8 bytes that nobody keeps after the call.
class EditorFFI {
 public:
  virtual ~EditorFFI() = default;
  ZANFO_EDITOR_FFI_METHODS(ZANFO_FFI_PURE_METHOD)
};

// Module set-up in the editor's start-up order; later calls do nothing.
void initNativeFfiBridge();

}  // namespace zanfo::editor::native

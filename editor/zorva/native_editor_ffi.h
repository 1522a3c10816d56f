#pragma once

#include "editor/native/ffi_bridge.h"

namespace zanfo::editor::zorva {

// The native interface of the real view: each method calls its kolt_editor_* function once with
// the same arguments and answers its result. It holds nothing.
class NativeEditorFFI final : public native::EditorFFI {
 public:
  ZANFO_EDITOR_FFI_METHODS(ZANFO_FFI_OVERRIDE)
};

}  // namespace zanfo::editor::zorva

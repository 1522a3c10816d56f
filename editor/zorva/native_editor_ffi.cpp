#include "editor/zorva/native_editor_ffi.h"

namespace zanfo::editor::zorva {

// Each method calls its native function once with its own arguments and answers its result.
#define ZANFO_FFI_FORWARD(result, method, native, recorder, params, args) \
  result NativeEditorFFI::method params {                                 \
    return native args;                                                   \
  }
ZANFO_EDITOR_FFI_METHODS(ZANFO_FFI_FORWARD)
#undef ZANFO_FFI_FORWARD

}  // namespace zanfo::editor::zorva

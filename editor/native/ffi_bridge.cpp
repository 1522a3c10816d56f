#include "editor/native/ffi_bridge.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor::native {

void initNativeFfiBridge() {
  static std::atomic<bool> setUp{false};
  // The cursor styles are compile-time constants and the recorder keeps no module state.
  setUpModuleOnce(setUp, "initNativeFfiBridge");
}

}  // namespace zanfo::editor::native

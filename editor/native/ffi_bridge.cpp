#include "editor/native/ffi_bridge.h"

#include <atomic>

namespace zanfo::editor::native {

void initNativeFfiBridge() {
  static std::atomic<bool> initialised{false};
  // The cursor styles are compile-time constants and the recorder keeps no module state: the
  // set-up only marks the module ready.
  initialised.exchange(true);
}

}  // namespace zanfo::editor::native

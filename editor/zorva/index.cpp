/*
 * Hands setUpModuleOnce one flag shared by every call, so repeats do nothing.
 */
#include "editor/zorva/index.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor::zorva {

void initZorvaIndex() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initZorvaIndex");
}

}  // namespace zanfo::editor::zorva

#include "editor/zorva/index.h"

#include <atomic>

namespace zanfo::editor::zorva {

void initZorvaIndex() {
  static std::atomic<bool> initialised{false};
  initialised.exchange(true);
}

}  // namespace zanfo::editor::zorva

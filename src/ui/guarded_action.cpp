#include "ui/guarded_action.h"

#include <cstdio>
#include <exception>
#include <string>

namespace zanfo::ui::detail {

void runGuarded(std::string_view what, const std::function<void()>& action) {
  const std::string name(what);
  try {
    action();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zanfo: %s failed: %s\n", name.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "zanfo: %s failed\n", name.c_str());
  }
}

}  // namespace zanfo::ui::detail

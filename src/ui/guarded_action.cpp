#include "ui/guarded_action.h"

#include <cstdio>
#include <exception>
#include <string>

#include "runtime/run_loop.h"

namespace zanfo::ui::detail {

void runGuarded(std::string_view what, const std::function<void()>& action) {
  const std::string name(what);
  // Each action the user starts is a turn of its own (the store's busy waits count by turns).
  runtime::startTurn();
  try {
    action();
  } catch (const runtime::WaitAbandoned&) {
    // The action waited in place and the wait was given up: it ends here, as the user asked.
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zanfo: %s failed: %s\n", name.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "zanfo: %s failed\n", name.c_str());
  }
}

}  // namespace zanfo::ui::detail

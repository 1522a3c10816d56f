#include "runtime/run_loop_interval_timers.h"

#include "runtime/run_loop.h"

namespace zanfo::runtime {

editor::IntervalTimers::Handle RunLoopIntervalTimers::startInterval(std::int64_t periodMs,
                                                                    std::function<void()> onFire) {
  return setInterval(periodMs, std::move(onFire));
}

editor::IntervalTimers::Handle RunLoopIntervalTimers::startTimeout(std::int64_t delayMs,
                                                                   std::function<void()> onFire) {
  return setTimeout(delayMs, std::move(onFire));
}

void RunLoopIntervalTimers::cancelInterval(Handle handle) {
  clearTimer(handle);
}

std::shared_ptr<editor::IntervalTimers> runLoopIntervalTimers() {
  static const auto timers = std::make_shared<RunLoopIntervalTimers>();
  return timers;
}

}  // namespace zanfo::runtime

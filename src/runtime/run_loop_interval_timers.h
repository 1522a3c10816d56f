#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "editor/view_model/interval_timers.h"

namespace zanfo::runtime {

// The editor's timers (the caret blink, the poll loop's interval and its wake-ups) on the run
// loop's timers: they fire in a service pass on the main thread, never during a wait in place.
class RunLoopIntervalTimers final : public editor::IntervalTimers {
 public:
  Handle startInterval(std::int64_t periodMs, std::function<void()> onFire) override;
  Handle startTimeout(std::int64_t delayMs, std::function<void()> onFire) override;
  void cancelInterval(Handle handle) override;
};

// One shared instance for every editor of the program.
std::shared_ptr<editor::IntervalTimers> runLoopIntervalTimers();

}  // namespace zanfo::runtime

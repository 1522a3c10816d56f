#pragma once

#include <cstdint>
#include <functional>

namespace zanfo::editor {

// Repeating and one-shot timers, as the host's run loop offers them. Every firing happens on the
// editor's thread, never inside startInterval, startTimeout or cancelInterval. Tests give a fake
// with a clock of their own.
class IntervalTimers {
 public:
  using Handle = std::int64_t;

  virtual ~IntervalTimers() = default;

  // Calls onFire every periodMs milliseconds, the first time one period from now, until the
  // handle is cancelled.
  virtual Handle startInterval(std::int64_t periodMs, std::function<void()> onFire) = 0;
  // Calls onFire once, delayMs milliseconds from now; with no delay as soon as the host's loop is
  // free, ahead of its regular cadence.
  virtual Handle startTimeout(std::int64_t delayMs, std::function<void()> onFire) = 0;
  // After this the callback never runs again, whether it repeats or not; an unknown, fired or
  // cancelled handle is ignored.
  virtual void cancelInterval(Handle handle) = 0;
};

}  // namespace zanfo::editor

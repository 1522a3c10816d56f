#pragma once

#include <cstdint>
#include <functional>

namespace zanfo::editor {

// Repeating timers, as the host's run loop offers them. Every firing happens on the editor's
// thread, never inside startInterval or cancelInterval. Tests give a fake with a clock of their
// own.
class IntervalTimers {
 public:
  using Handle = std::int64_t;

  virtual ~IntervalTimers() = default;

  // Calls onFire every periodMs milliseconds, the first time one period from now, until the
  // handle is cancelled.
  virtual Handle startInterval(std::int64_t periodMs, std::function<void()> onFire) = 0;
  // After this the callback never runs again; an unknown or cancelled handle is ignored.
  virtual void cancelInterval(Handle handle) = 0;
};

}  // namespace zanfo::editor

#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "editor/view_model/interval_timers.h"

namespace zanfo::editor::testing {

// Repeating and one-shot timers on a clock that only advance() moves, so a test says exactly
// when each firing happens; advance(0) runs the zero-delay ones.
class FakeIntervalTimers : public IntervalTimers {
 public:
  Handle startInterval(std::int64_t periodMs, std::function<void()> onFire) override;
  Handle startTimeout(std::int64_t delayMs, std::function<void()> onFire) override;
  void cancelInterval(Handle handle) override;

  // Moves the clock on by ms, firing every timer as often as it comes due, in time order (ties in
  // the order the timers were started). A callback may start or cancel timers.
  void advance(std::int64_t ms);

  std::int64_t now() const { return _now; }
  // The timers that will still fire: repeating ones and one-shots not fired yet.
  std::int64_t runningCount() const { return static_cast<std::int64_t>(_intervals.size()); }
  // The one-shots among them.
  std::int64_t pendingTimeoutCount() const;
  std::int64_t firedCount() const { return _fired; }

 private:
  struct Interval {
    std::int64_t periodMs = 1;  // 0 for a one-shot
    std::int64_t nextDue = 0;
    std::function<void()> onFire;
  };

  std::map<Handle, Interval> _intervals;
  Handle _nextHandle = 1;
  std::int64_t _now = 0;
  std::int64_t _fired = 0;
};

}  // namespace zanfo::editor::testing

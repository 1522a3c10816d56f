/*
 * Simulates timers on a clock that moves only by hand. Starting a timer stores its next due time
 * in a map; advance picks the earliest due entry again and again, runs its callback, and stops
 * when none is due by the target time.
 */
#include "tests/editor/support/fake_interval_timers.h"

#include <algorithm>

namespace zanfo::editor::testing {

IntervalTimers::Handle FakeIntervalTimers::startInterval(std::int64_t periodMs,
                                                         std::function<void()> onFire) {
  // A period below 1 ms would fire without end within one advance.
  const std::int64_t period = std::max<std::int64_t>(1, periodMs);
  const Handle handle = _nextHandle++;
  _intervals.emplace(handle, Interval{period, _now + period, std::move(onFire)});
  return handle;
}

IntervalTimers::Handle FakeIntervalTimers::startTimeout(std::int64_t delayMs,
                                                        std::function<void()> onFire) {
  // Handles only grow, so the map's order is the order in which timers were started.
  const Handle handle = _nextHandle++;
  _intervals.emplace(handle,
                     Interval{0, _now + std::max<std::int64_t>(0, delayMs), std::move(onFire)});
  return handle;
}

std::int64_t FakeIntervalTimers::pendingTimeoutCount() const {
  return std::count_if(_intervals.begin(), _intervals.end(),
                       [](const auto& entry) { return entry.second.periodMs == 0; });
}

void FakeIntervalTimers::cancelInterval(Handle handle) {
  _intervals.erase(handle);
}

void FakeIntervalTimers::advance(std::int64_t ms) {
  const std::int64_t target = _now + ms;
  for (;;) {
    // Searched afresh each round, as a callback may have changed the map. The strict comparison
    // leaves a tie to the lower handle.
    auto due = _intervals.end();
    for (auto it = _intervals.begin(); it != _intervals.end(); ++it) {
      if (it->second.nextDue <= target &&
          (due == _intervals.end() || it->second.nextDue < due->second.nextDue)) {
        due = it;
      }
    }
    if (due == _intervals.end()) break;
    // A timer started by the callback counts from this moment: with a period of 10, advance(25)
    // fires at 10 and 20 and ends at 25.
    _now = due->second.nextDue;
    // A copy: the callback may cancel its own interval.
    const std::function<void()> onFire = due->second.onFire;
    if (due->second.periodMs == 0) {
      _intervals.erase(due);
    } else {
      due->second.nextDue += due->second.periodMs;
    }
    ++_fired;
    onFire();
  }
  _now = target;
}

}  // namespace zanfo::editor::testing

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

void FakeIntervalTimers::cancelInterval(Handle handle) {
  _intervals.erase(handle);
}

void FakeIntervalTimers::advance(std::int64_t ms) {
  const std::int64_t target = _now + ms;
  for (;;) {
    auto due = _intervals.end();
    for (auto it = _intervals.begin(); it != _intervals.end(); ++it) {
      if (it->second.nextDue <= target &&
          (due == _intervals.end() || it->second.nextDue < due->second.nextDue)) {
        due = it;
      }
    }
    if (due == _intervals.end()) break;
    _now = due->second.nextDue;
    due->second.nextDue += due->second.periodMs;
    // A copy: the callback may cancel its own interval.
    const std::function<void()> onFire = due->second.onFire;
    ++_fired;
    onFire();
  }
  _now = target;
}

}  // namespace zanfo::editor::testing

#include "runtime/run_loop.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <memory>

namespace zanfo::runtime {
namespace {

struct Timer {
  std::int64_t dueAt = 0;
  std::int64_t periodMs = 0;  // 0 for a one-shot timer
  std::function<void()> callback;
};

struct RunLoopState {
  CompletionQueue completions;
  std::deque<std::function<void()>> continuations;
  std::map<TimerId, Timer> timers;  // ordered by id, i.e. by creation
  TimerId nextTimerId = 1;
  Clock clock;
  std::function<void()> repaintHook;
  std::int64_t lastRepaint = 0;
  std::unique_ptr<QTimer> serviceTimer;
};

RunLoopState& loop() {
  static RunLoopState state;
  return state;
}

// A failure inside a callback ends that callback only; the loop goes on.
void runGuarded(const std::function<void()>& fn, const char* what) {
  try {
    fn();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zanfo: %s failed: %s\n", what, e.what());
  } catch (...) {
    std::fprintf(stderr, "zanfo: %s failed\n", what);
  }
}

std::int64_t steadyNowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TimerId addTimer(std::int64_t delayMs, std::int64_t periodMs, std::function<void()> callback) {
  auto& state = loop();
  TimerId id = state.nextTimerId++;
  state.timers.emplace(
      id, Timer{nowMs() + std::max<std::int64_t>(0, delayMs), periodMs, std::move(callback)});
  return id;
}

// Runs the timers of one kind that are due now, earliest first.
void runDueTimers(bool intervals) {
  auto& state = loop();
  const std::int64_t now = nowMs();
  std::vector<std::pair<std::int64_t, TimerId>> due;
  for (const auto& [id, timer] : state.timers) {
    if ((timer.periodMs > 0) == intervals && timer.dueAt <= now) due.emplace_back(timer.dueAt, id);
  }
  std::stable_sort(due.begin(), due.end());
  for (const auto& [dueAt, id] : due) {
    auto it = state.timers.find(id);
    if (it == state.timers.end()) continue;  // cleared by an earlier callback of this pass
    std::function<void()> callback = it->second.callback;
    if (intervals) {
      it->second.dueAt = now + it->second.periodMs;
    } else {
      state.timers.erase(it);
    }
    runGuarded(callback, "timer");
  }
}

}  // namespace

void queueContinuation(std::function<void()> continuation) {
  loop().continuations.push_back(std::move(continuation));
}

CompletionQueue& completions() {
  return loop().completions;
}

std::size_t runContinuations() {
  auto& queue = loop().continuations;
  std::size_t count = 0;
  while (!queue.empty()) {
    auto continuation = std::move(queue.front());
    queue.pop_front();
    runGuarded(continuation, "continuation");
    ++count;
  }
  return count;
}

TimerId setTimeout(std::int64_t delayMs, std::function<void()> callback) {
  return addTimer(delayMs, 0, std::move(callback));
}

TimerId setInterval(std::int64_t periodMs, std::function<void()> callback) {
  return addTimer(periodMs, std::max<std::int64_t>(1, periodMs), std::move(callback));
}

void clearTimer(TimerId id) {
  loop().timers.erase(id);
}

void servicePass() {
  runDueTimers(false);
  runDueTimers(true);
  runContinuations();
  loop().completions.drain();
}

void startServiceTimer() {
  auto& state = loop();
  if (state.serviceTimer) return;
  state.serviceTimer = std::make_unique<QTimer>();
  state.serviceTimer->setInterval(kServiceIntervalMs);
  QObject::connect(state.serviceTimer.get(), &QTimer::timeout, [] { servicePass(); });
  state.serviceTimer->start();
}

void setWaitRepaintHook(std::function<void()> hook) {
  loop().repaintHook = std::move(hook);
}

void setClock(Clock clock) {
  loop().clock = std::move(clock);
}

std::int64_t nowMs() {
  const auto& clock = loop().clock;
  return clock ? clock() : steadyNowMs();
}

void resetRunLoop() {
  auto& state = loop();
  state.completions.drain();  // drop what workers left, by running it against fresh state
  state.continuations.clear();
  state.timers.clear();
  state.clock = nullptr;
  state.repaintHook = nullptr;
  state.lastRepaint = 0;
  state.serviceTimer.reset();
}

namespace detail {

void waitPass() {
  auto& state = loop();
  runContinuations();
  state.completions.drain();
  if (state.repaintHook) {
    const std::int64_t now = steadyNowMs();
    if (now - state.lastRepaint >= 16) {
      state.lastRepaint = now;
      runGuarded(state.repaintHook, "repaint");
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace detail
}  // namespace zanfo::runtime

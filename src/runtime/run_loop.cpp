#include "runtime/run_loop.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <optional>

namespace zanfo::runtime {
namespace {

// The longest a stopped service timer may be armed for in one go.
constexpr std::int64_t kLongestArmingMs = 60 * 60 * 1000;

struct Timer {
  std::int64_t dueAt = 0;
  std::int64_t periodMs = 0;  // 0 for a one-shot timer
  std::function<void()> callback;
};

// A pipe whose read end the main thread watches: a worker that posts the first completion into
// an empty queue writes a byte, which wakes a sleeping main thread. Made once and never closed,
// so a worker can write to it whenever it finishes.
class WakePipe {
 public:
  WakePipe() {
    int fds[2] = {-1, -1};
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      read_ = fds[0];
      write_ = fds[1];
    }
  }
  int readEnd() const { return read_; }
  void wake() const {
    if (write_ < 0) return;
    const char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost when this write fails.
    [[maybe_unused]] const auto written = ::write(write_, &byte, 1);
  }
  void drain() const {
    char buffer[64];
    while (read_ >= 0 && ::read(read_, buffer, sizeof buffer) > 0) {
    }
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

const WakePipe& wakePipe() {
  static const WakePipe pipe;
  return pipe;
}

struct RunLoopState {
  CompletionQueue completions{[] { wakePipe().wake(); }};
  std::deque<std::function<void()>> continuations;
  std::map<TimerId, Timer> timers;  // ordered by id, i.e. by creation
  TimerId nextTimerId = 1;
  Clock clock;
  std::function<void()> repaintHook;
  std::int64_t lastRepaint = 0;
  WaitHooks waitHooks;
  int waitDepth = 0;
  // Set by abandonWaits until the outermost wait is over.
  bool waitsAbandoned = false;
  std::uint64_t turn = 0;
  std::unique_ptr<QTimer> serviceTimer;
  // A single pass as soon as the event loop is free, for a timer whose time has come.
  std::unique_ptr<QTimer> immediatePass;
  std::unique_ptr<QSocketNotifier> wakeNotifier;
};

RunLoopState& loop() {
  static RunLoopState state;
  return state;
}

// A failure inside a callback ends that callback only; the loop goes on.
void runGuarded(const std::function<void()>& fn, const char* what) {
  try {
    fn();
  } catch (const WaitAbandoned&) {
    // A wait this callback started was given up; the outer waits end in turn.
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

// How long until the service timer has work: 0 for queued continuations or completions, the
// time until the earliest timer is due, or nothing when there is no work at all.
std::optional<std::int64_t> msUntilWork() {
  auto& state = loop();
  if (!state.continuations.empty() || !state.completions.empty()) return 0;
  if (state.timers.empty()) return std::nullopt;
  std::int64_t earliest = state.timers.begin()->second.dueAt;
  for (const auto& [id, timer] : state.timers)
    earliest = std::min(earliest, timer.dueAt);
  return std::max<std::int64_t>(0, earliest - nowMs());
}

// Whether a timer's time has come: a zero-delay timer always, another one overdue.
bool timerDueNow() {
  const auto& timers = loop().timers;
  if (timers.empty()) return false;
  const std::int64_t now = nowMs();
  return std::any_of(timers.begin(), timers.end(),
                     [now](const auto& entry) { return entry.second.dueAt <= now; });
}

// Arms, keeps or stops the service timer for the work there is. While work is due it ticks
// every 8 ms; work further off arms it for then, in whole ticks; no work stops it. Work added
// between passes only ever brings the next tick forward, and a timer already ticking at the
// right interval is left alone, so the cadence holds. A timer whose time has come also gets a
// pass of its own as soon as the event loop is free: a zero-delay timer runs at once, not up to
// 8 ms later.
enum class Moment { BetweenPasses, AfterPass };

void scheduleServiceTimer(Moment moment = Moment::BetweenPasses) {
  auto& state = loop();
  QTimer* timer = state.serviceTimer.get();
  if (timer == nullptr) return;
  if (!state.immediatePass->isActive() && timerDueNow()) state.immediatePass->start();
  const std::optional<std::int64_t> until = msUntilWork();
  if (!until) {
    if (moment == Moment::AfterPass) timer->stop();
    return;
  }
  const std::int64_t ticks =
      (std::min(*until, kLongestArmingMs) + kServiceIntervalMs - 1) / kServiceIntervalMs;
  const int interval = static_cast<int>(std::max<std::int64_t>(1, ticks) * kServiceIntervalMs);
  if (!timer->isActive()) {
    timer->start(interval);
  } else if (moment == Moment::AfterPass) {
    if (timer->interval() != interval) timer->start(interval);
  } else if (timer->remainingTime() > interval) {
    timer->start(interval);
  }
}

TimerId addTimer(std::int64_t delayMs, std::int64_t periodMs, std::function<void()> callback) {
  auto& state = loop();
  TimerId id = state.nextTimerId++;
  state.timers.emplace(
      id, Timer{nowMs() + std::max<std::int64_t>(0, delayMs), periodMs, std::move(callback)});
  scheduleServiceTimer();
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
  scheduleServiceTimer();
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
  if (isWaiting()) return;
  startTurn();
  runDueTimers(false);
  runDueTimers(true);
  runContinuations();
  loop().completions.drain();
  scheduleServiceTimer(Moment::AfterPass);
}

void startServiceTimer() {
  auto& state = loop();
  if (state.serviceTimer) return;
  state.serviceTimer = std::make_unique<QTimer>();
  // Never early: a coarse timer armed for a far timer may fire up to 5 % before its time, and
  // the pass then finds nothing due and has to sleep again, a wake-up for nothing.
  state.serviceTimer->setTimerType(Qt::PreciseTimer);
  QObject::connect(state.serviceTimer.get(), &QTimer::timeout, [] { servicePass(); });
  // A zero-interval timer fires once the window system's pending events are handled, so input
  // that arrived together is all queued before the pass runs.
  state.immediatePass = std::make_unique<QTimer>();
  state.immediatePass->setSingleShot(true);
  state.immediatePass->setInterval(0);
  QObject::connect(state.immediatePass.get(), &QTimer::timeout, [] { servicePass(); });
  if (wakePipe().readEnd() >= 0) {
    state.wakeNotifier =
        std::make_unique<QSocketNotifier>(wakePipe().readEnd(), QSocketNotifier::Read);
    QObject::connect(state.wakeNotifier.get(), &QSocketNotifier::activated, [] {
      wakePipe().drain();
      scheduleServiceTimer();
    });
  }
  scheduleServiceTimer();
}

int serviceTimerIntervalMs() {
  const QTimer* timer = loop().serviceTimer.get();
  return timer != nullptr && timer->isActive() ? timer->interval() : 0;
}

void setWaitRepaintHook(std::function<void()> hook) {
  loop().repaintHook = std::move(hook);
}

void setWaitHooks(WaitHooks hooks) {
  loop().waitHooks = std::move(hooks);
}

bool isWaiting() {
  return loop().waitDepth > 0;
}

void abandonWaits() {
  auto& state = loop();
  if (state.waitDepth > 0) state.waitsAbandoned = true;
}

void startTurn() {
  ++loop().turn;
}

std::uint64_t currentTurn() {
  return loop().turn;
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
  state.waitHooks = {};
  state.waitsAbandoned = false;
  state.wakeNotifier.reset();
  state.immediatePass.reset();
  state.serviceTimer.reset();
  wakePipe().drain();
}

namespace detail {

WaitScope::WaitScope() {
  auto& state = loop();
  // A wait started while given-up ones unwind ends as they do.
  if (state.waitsAbandoned) throw WaitAbandoned{};
  if (state.waitDepth++ == 0 && state.waitHooks.begin) {
    runGuarded(state.waitHooks.begin, "wait start");
  }
}

WaitScope::~WaitScope() {
  auto& state = loop();
  if (--state.waitDepth == 0) {
    state.waitsAbandoned = false;
    if (state.waitHooks.end) runGuarded(state.waitHooks.end, "wait end");
  }
  // What the wait left queued is the service timer's again.
  scheduleServiceTimer();
}

void waitPass() {
  auto& state = loop();
  runContinuations();
  state.completions.drain();
  if (state.waitHooks.pass) runGuarded(state.waitHooks.pass, "wait pass");
  // The pass took in what gave the waits up; the window shows the next screen without the
  // repaint and the sleep.
  if (state.waitsAbandoned) throw WaitAbandoned{};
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

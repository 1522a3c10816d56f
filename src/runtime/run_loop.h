#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "runtime/completion_queue.h"
#include "runtime/pending.h"

namespace zanfo::runtime {

using TimerId = std::int64_t;
using Clock = std::function<std::int64_t()>;  // milliseconds

// The main thread's queues. Everything here but completions() must be used on the main thread.
CompletionQueue& completions();

// Runs queued continuations until none is left, those queued meanwhile included.
std::size_t runContinuations();

// Timers: callbacks run in a service pass once their time has come; never during a wait in place.
// A timer whose time has come (a zero delay) gets a pass as soon as the event loop is free,
// without waiting for the next 8 ms tick.
TimerId setTimeout(std::int64_t delayMs, std::function<void()> callback);
TimerId setInterval(std::int64_t periodMs, std::function<void()> callback);
void clearTimer(TimerId id);

// One pass of the service timer: due one-shot timers, due interval timers, continuations, then
// the completions of background operations, in this order. Called during a wait in place it
// does nothing: the wait's own passes run continuations and completions, and timers wait.
void servicePass();

// Starts the toolkit timer that calls servicePass(). Needs a QCoreApplication; a second call
// does nothing. It ticks every 8 ms while a continuation or completion is queued or a timer is
// due; with nothing pending it is stopped, so an idle process sleeps, and a worker's completion
// or the next timer's due time starts it again. A timer that is due already (set with no delay)
// brings one pass forward to the moment the event loop is free.
void startServiceTimer();
inline constexpr int kServiceIntervalMs = 8;

// Whether the service timer is armed, and its interval in milliseconds (0 when stopped).
int serviceTimerIntervalMs();

// Called about every 16 ms while a wait in place lasts, so the window can repaint its progress
// texts. It must not dispatch input or timer events.
void setWaitRepaintHook(std::function<void()> hook);

// What the toolkit does around and during waits in place: `begin` when the outermost wait
// starts, `pass` on each of its passes, `end` when it is over. They may take in the window
// system's events so long as no input reaches a widget and no timer fires.
struct WaitHooks {
  std::function<void()> begin;
  std::function<void()> pass;
  std::function<void()> end;
};
void setWaitHooks(WaitHooks hooks);

// True while a wait in place is under way.
bool isWaiting();

// What waitInPlace throws when its wait was given up: not a failure, so it is no std::exception,
// and the handlers that report failures let it pass. The user's action that waited ends there;
// the places that start actions (the toolkit's button and field actions, the run loop's timers
// and continuations, session restore) take it in silently.
struct WaitAbandoned {};

// Gives up every wait in place under way: each throws WaitAbandoned from its next pass, and so
// does every wait started before the outermost one is over. Outside a wait it does nothing. What
// a given-up wait waited for goes on off the main thread; its completion still comes in and
// settles a result that nobody reads.
void abandonWaits();

// Turns of the run loop: each user action and each service pass starts one, start-up is the
// first. A wait in place belongs to the turn that waits.
void startTurn();
std::uint64_t currentTurn();

// The clock that timers read; tests inject their own.
void setClock(Clock clock);
std::int64_t nowMs();

// Forgets every timer, continuation, completion, hook and injected clock (tests only).
void resetRunLoop();

namespace detail {
// One pass of a wait in place. Throws WaitAbandoned once the waits have been given up.
void waitPass();

// Marks the outermost wait's start and end for the wait hooks.
class WaitScope {
 public:
  WaitScope();
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};
}  // namespace detail

// Polls until `pending` settles: each pass runs the continuations, then the completions, then
// sleeps 1 ms. No timer fires and no input reaches a widget meanwhile. Throws WaitAbandoned
// when the waits are given up before it settles (see abandonWaits).
template <typename T>
void waitInPlace(const Pending<T>& pending) {
  if (pending.isSettled()) return;
  detail::WaitScope scope;
  while (!pending.isSettled()) {
    detail::waitPass();
  }
}

}  // namespace zanfo::runtime

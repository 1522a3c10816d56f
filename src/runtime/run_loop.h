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
TimerId setTimeout(std::int64_t delayMs, std::function<void()> callback);
TimerId setInterval(std::int64_t periodMs, std::function<void()> callback);
void clearTimer(TimerId id);

// One pass of the service timer: due one-shot timers, due interval timers, continuations, then
// the completions of background operations, in this order.
void servicePass();

// Starts the repeating 8 ms timer of the toolkit that calls servicePass(). Needs a
// QCoreApplication; a second call does nothing.
void startServiceTimer();
inline constexpr int kServiceIntervalMs = 8;

// Called about every 16 ms while a wait in place lasts, so the window can repaint its progress
// texts. It must not dispatch input or timer events.
void setWaitRepaintHook(std::function<void()> hook);

// The clock that timers read; tests inject their own.
void setClock(Clock clock);
std::int64_t nowMs();

// Forgets every timer, continuation, completion, hook and injected clock (tests only).
void resetRunLoop();

namespace detail {
void waitPass();
}

// Polls until `pending` settles: each pass runs the continuations, then the completions, then
// sleeps 1 ms. No timer fires and no Qt event is dispatched meanwhile.
template <typename T>
void waitInPlace(const Pending<T>& pending) {
  while (!pending.isSettled()) {
    detail::waitPass();
  }
}

}  // namespace zanfo::runtime

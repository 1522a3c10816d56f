#pragma once

#include <optional>
#include <string>
#include <utility>

#include "runtime/pending.h"
#include "runtime/run_loop.h"

namespace zanfo::platform {

// What a worker-thread operation came to: a value, or a failure message.
template <typename T>
struct Outcome {
  std::optional<T> value;
  std::string error;

  static Outcome success(T v) { return Outcome{std::move(v), {}}; }
  static Outcome failure(std::string message) { return Outcome{std::nullopt, std::move(message)}; }
};

// Hands `outcome` to the main thread, which settles `pending` with it. Safe from any thread;
// `pending` is moved into the completion, so the calling thread keeps no share of it.
template <typename T>
void settleOnMainThread(runtime::Pending<T>&& pending, Outcome<T>&& outcome) {
  runtime::completions().post(
      [pending = std::move(pending), outcome = std::move(outcome)]() mutable {
        if (outcome.value) {
          pending.resolve(std::move(*outcome.value));
        } else {
          pending.reject(std::move(outcome.error));
        }
      });
}

// A pending result that fails with `message` once the main thread takes in its completions, as
// every other operation's result settles.
template <typename T>
runtime::Pending<T> failLater(std::string message) {
  runtime::Pending<T> pending;
  settleOnMainThread(runtime::Pending<T>(pending), Outcome<T>::failure(std::move(message)));
  return pending;
}

}  // namespace zanfo::platform

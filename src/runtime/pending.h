#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zanfo::runtime {

void queueContinuation(std::function<void()> continuation);

// The answer of an operation that finishes later: it settles once, with a value or with a
// failure message, and every later attempt to settle it is ignored. Copies share one state.
// A pending result is touched on the main thread only; worker threads hand their outcome over
// through the completion queue, whose closures settle it there.
template <typename T>
class Pending {
 public:
  Pending() : state_(std::make_shared<State>()) {}

  static Pending resolved(T value) {
    Pending p;
    p.resolve(std::move(value));
    return p;
  }
  static Pending rejected(std::string message) {
    Pending p;
    p.reject(std::move(message));
    return p;
  }

  void resolve(T value) const {
    if (isSettled()) return;
    state_->value.emplace(std::move(value));
    notify();
  }
  void reject(std::string message) const {
    if (isSettled()) return;
    state_->error.emplace(std::move(message));
    notify();
  }

  bool isSettled() const { return state_->value.has_value() || state_->error.has_value(); }
  bool isFulfilled() const { return state_->value.has_value(); }
  bool isRejected() const { return state_->error.has_value(); }

  // Precondition: fulfilled.
  const T& value() const {
    assert(isFulfilled());
    return *state_->value;
  }
  T& value() {
    assert(isFulfilled());
    return *state_->value;
  }
  // Precondition: rejected.
  const std::string& error() const {
    assert(isRejected());
    return *state_->error;
  }

  // Runs `callback` as a queued continuation once the result is settled (at once queued when it
  // already is), as a promise's handlers run.
  void onSettled(std::function<void(const Pending&)> callback) const {
    if (isSettled()) {
      queueContinuation([self = *this, cb = std::move(callback)] { cb(self); });
      return;
    }
    state_->callbacks.push_back(std::move(callback));
  }

 private:
  struct State {
    std::optional<T> value;
    std::optional<std::string> error;
    std::vector<std::function<void(const Pending&)>> callbacks;
  };

  void notify() const {
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    for (auto& cb : callbacks) {
      queueContinuation([self = *this, cb = std::move(cb)] { cb(self); });
    }
  }

  std::shared_ptr<State> state_;
};

}  // namespace zanfo::runtime

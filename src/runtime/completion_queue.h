#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace zanfo::runtime {

// Completions of background operations: worker threads post closures here, the main thread runs
// them during a service pass or a wait in place. Posting is safe from any thread.
class CompletionQueue {
 public:
  // `onFirstPost` runs on the posting thread whenever a post finds the queue empty, so the main
  // thread can be woken for it; it must be safe to call from any thread.
  explicit CompletionQueue(std::function<void()> onFirstPost = {});

  void post(std::function<void()> completion);

  // Runs the completions posted before the call, in posting order; those posted while it runs
  // wait for the next drain. Answers how many ran.
  std::size_t drain();

  bool empty() const;

 private:
  const std::function<void()> onFirstPost_;
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace zanfo::runtime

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
  void post(std::function<void()> completion);

  // Runs the completions posted before the call, in posting order; those posted while it runs
  // wait for the next drain. Answers how many ran.
  std::size_t drain();

  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace zanfo::runtime

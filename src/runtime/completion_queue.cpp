#include "runtime/completion_queue.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace zanfo::runtime {

CompletionQueue::CompletionQueue(std::function<void()> onFirstPost)
    : onFirstPost_(std::move(onFirstPost)) {}

void CompletionQueue::post(std::function<void()> completion) {
  bool wasEmpty = false;
  {
    std::lock_guard lock(mutex_);
    wasEmpty = queue_.empty();
    queue_.push_back(std::move(completion));
  }
  if (wasEmpty && onFirstPost_) onFirstPost_();
}

std::size_t CompletionQueue::drain() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& completion : batch) {
    // A completion that fails must not keep the others from settling their results.
    try {
      completion();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zanfo: completion failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "zanfo: completion failed\n");
    }
  }
  return batch.size();
}

bool CompletionQueue::empty() const {
  std::lock_guard lock(mutex_);
  return queue_.empty();
}

}  // namespace zanfo::runtime

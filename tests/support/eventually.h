#pragma once

#include <chrono>
#include <thread>

namespace zanfo::testsupport {

// Whether `holds()` is true now or comes true within `within`, asked every millisecond, with
// `between()` run before each new ask (a test turns its run loop there).
template <typename Predicate, typename Step>
bool comesTrueWithin(std::chrono::milliseconds within, Predicate holds, Step between) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    between();
  }
  return true;
}

template <typename Predicate>
bool comesTrueWithin(std::chrono::milliseconds within, Predicate holds) {
  return comesTrueWithin(within, holds, [] {});
}

}  // namespace zanfo::testsupport

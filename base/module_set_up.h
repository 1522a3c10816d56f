#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

// The once-only set-up that every module of the start-up order shares, editor and application
// modules alike, and the record of the set-ups in the order they ran.

namespace zanfo {

// Adds an initialiser's name to the record; called by setUpModuleOnce as a body starts.
void recordModuleSetUp(std::string_view initialiser);

// The initialisers whose bodies have run in this process, in the order they ran. Start-up calls
// each once in a fixed order, so the record is that order; a module set up twice or out of turn
// shows in it.
std::vector<std::string> modulesSetUp();

// Runs a module's set-up body on the first call only. `once` is the module's own flag, tested and
// set in one atomic step, so any later call, from any thread, returns at once without the body.
template <typename Body>
void setUpModuleOnce(std::atomic<bool>& once, std::string_view initialiser, Body&& body) {
  if (once.exchange(true)) return;
  recordModuleSetUp(initialiser);
  body();
}

// For a module that keeps no state: the set-up only takes its place in the order.
inline void setUpModuleOnce(std::atomic<bool>& once, std::string_view initialiser) {
  setUpModuleOnce(once, initialiser, [] {});
}

}  // namespace zanfo

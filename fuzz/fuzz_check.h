#pragma once

#include <cstdio>
#include <cstdlib>

namespace zanfo::fuzzing {

// Stops the run when a property does not hold, naming it first, so that a crasher says what it
// shows.
inline void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", property);
  std::abort();
}

}  // namespace zanfo::fuzzing

#pragma once

#include "runtime/run_loop.h"

namespace zanfo::runtime {

// Runs `wait`, a step that waits in place for a server's answer, and answers what it answers.
// When the wait is given up (see abandonWaits), `sayUnanswered` runs before the step ends with
// WaitAbandoned: the request went out and the server may carry it out all the same, so nothing
// may go on saying that it is under way; the words say that it may have been done.
template <typename Wait, typename Say>
auto sayingWhenGivenUp(Wait&& wait, Say&& sayUnanswered) -> decltype(wait()) {
  try {
    return wait();
  } catch (const WaitAbandoned&) {
    sayUnanswered();
    throw;
  }
}

}  // namespace zanfo::runtime

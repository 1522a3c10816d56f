#pragma once

#include <functional>
#include <string>
#include <thread>

#include "runtime/run_loop.h"
#include "support/ui_input.h"
#include "wire_server.h"

namespace zanfo::testsupport {

// What the user does while a step waits for the server: `server` holds its answers to `command`;
// once it holds one, `step` runs inside the wait (see test_support::inTheWaitOnce), and the
// server answers in the wait's next pass, after what the step posted has been taken in. However
// long the machine takes, the step comes while the wait lasts. Join the answered thread.
inline std::thread whileTheServerHolds(WireServer& server, const std::string& command,
                                       std::function<void()> step) {
  server.holdReplies(command);
  return test_support::inTheWaitOnce(
      [&server, command] { return server.heldCount(command) == 1; },
      [&server, command, step = std::move(step)] {
        step();
        runtime::completions().post([&server, command] { server.releaseReplies(command); });
      });
}

}  // namespace zanfo::testsupport

#include "app/prompt_exit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "data/connection_store/store_database.h"
#include "services/service_state.h"

namespace zanfo::app {
namespace {

// The most the clients may take to tell their servers goodbye before the process ends anyway:
// a round trip to a server that answers, short enough that Quit still ends the program within
// 200 ms when the server has gone (its sessions then expire on the server).
constexpr std::chrono::milliseconds kClientGoodbye{100};

[[noreturn]] void endNow() {
  data::closeStore();
  std::fflush(nullptr);
  // Unwinding would destroy the statics under the threads of the clients still in libmongoc;
  // the process ends here instead, and the system closes what is left open.
  std::_Exit(0);
}

}  // namespace

void endProgramDuringWait() {
  services::endClientsForExit(kClientGoodbye);
  endNow();
}

void endClientsBeforeExit() {
  if (!services::endClientsForExit(kClientGoodbye)) endNow();
}

}  // namespace zanfo::app

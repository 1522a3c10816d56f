#include "app/prompt_exit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "data/connection_store/store_database.h"
#include "services/service_state.h"

namespace zanfo::app {
namespace {

// The most the idle client may take to end its sessions before the process ends anyway.
constexpr std::chrono::milliseconds kClientGoodbye{150};

}  // namespace

void endProgramDuringWait() {
  services::closeIdleClientForExit(kClientGoodbye);
  data::closeStore();
  std::fflush(nullptr);
  // Unwinding would run the destructors of the clients still in use, which wait for their
  // operations; the process ends here instead, and the system closes what is left open.
  std::_Exit(0);
}

}  // namespace zanfo::app

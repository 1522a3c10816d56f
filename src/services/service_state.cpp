/*
 * Keeps the one service state of the process and closes its client wherever that state starts over
 * or the program ends.
 */
#include "services/service_state.h"

#include "zanfo/build_config.h"

namespace zanfo::services {

namespace {
constexpr int kWebPlatform = 5;
}

ServiceState& serviceState() {
  static ServiceState state;
  return state;
}

void initServiceState(int platformId) {
  ServiceState& state = serviceState();
  // Asked for explicitly, because the assignment below only drops this state's share of the
  // client.
  if (state.mongoClient) state.mongoClient->close();
  state = ServiceState{};
  state.isWeb = platformId == kWebPlatform;
}

bool endClientsForExit(std::chrono::milliseconds within) {
  ServiceState& state = serviceState();
  if (state.mongoClient) state.mongoClient->close();
  // Let go before the wait, so that this state's own reference does not hold the client through
  // it.
  state.mongoClient = nullptr;
  return platform::waitForClientsToEnd(within);
}

void resetServiceState() {
  initServiceState(build::kPlatform);
}

}  // namespace zanfo::services

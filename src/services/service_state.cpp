#include "services/service_state.h"

#include <future>
#include <thread>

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
  if (state.mongoClient) state.mongoClient->close();
  state = ServiceState{};
  state.isWeb = platformId == kWebPlatform;
}

void closeIdleClientForExit(std::chrono::milliseconds within) {
  std::shared_ptr<platform::MongoClient> client = serviceState().mongoClient;
  if (!client || client->isBusy()) return;
  // Closing ends the client's sessions on the server, which a silent server could make last;
  // the closing goes on beside the main thread, which stops waiting for it in time.
  std::promise<void> closed;
  std::future<void> done = closed.get_future();
  std::thread([client = std::move(client), closed = std::move(closed)]() mutable {
    client->close();
    closed.set_value();
  }).detach();
  done.wait_for(within);
}

void resetServiceState() {
  initServiceState(build::kPlatform);
}

}  // namespace zanfo::services

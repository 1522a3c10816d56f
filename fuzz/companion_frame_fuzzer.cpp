// Frames from the companion server: any text a WebSocket can carry, taken in while requests wait.
// Nothing may crash or recurse without bound (the nesting limit), and whatever settles a request
// can be copied and written again, as its callers do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/server_link.h"
#include "services/server_rpc.h"

namespace {

using namespace zanfo;
using Json = nlohmann::ordered_json;

std::string settled;

void awaitReply(std::int64_t id) {
  services::serverLink().pendingRequests[id] = services::PendingRequest{
      [](Json data) { settled = Json(data).dump(-1, ' ', false, Json::error_handler_t::replace); },
      [](const std::string& message) { settled = message; },
      0,
  };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  services::serverLink().pendingRequests.clear();
  for (std::int64_t id = 1; id <= 3; ++id)
    awaitReply(id);
  services::onServerSocketMessage(std::string(reinterpret_cast<const char*>(data), size));
  services::serverLink().pendingRequests.clear();
  settled.clear();
  return 0;
}

#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/pending.h"

// Requests to the companion server: numbered JSON text frames {id, action, params}, settled by
// the reply {id, data} or {id, error} with the same id. Main thread only.

namespace zanfo::services {

inline constexpr const char* kNotConnectedToServer = "Not connected to server";

// How to settle one request sent and not yet answered.
struct PendingRequest {
  std::function<void(nlohmann::ordered_json data)> resolve;
  std::function<void(const std::string& message)> reject;
  std::int64_t expiresAtMs = 0;  // on the runtime's clock
};

// Sends `action` with `params` and answers a pending result settled with the reply's "data"
// (null when the reply has none), or failed with the reply's "error" or, when the link is down,
// closes before the reply or no reply comes in time, "Not connected to server". A request that
// fails for want of a link uses no id and sends nothing.
runtime::Pending<nlohmann::ordered_json> serverRpc(const std::string& action,
                                                   nlohmann::ordered_json params);

// Takes in one received frame: a configuration push {type: "config", transient} or a reply.
// Frames that are not JSON objects (a NUL byte included), and replies to no pending request,
// change nothing. A frame nested deeper than platform::kMaxJsonNesting is refused before any
// value is built from it: a reply fails its request with "the server's reply is nested deeper
// than 512 levels", a push is dropped.
void onServerSocketMessage(const std::string& frame);

// Fails every pending request with `message` (the link has closed).
void rejectPendingRequests(const std::string& message = kNotConnectedToServer);

// Fails the pending requests whose time is up.
void expireOverdueRequests();

// JSON truthiness: absent, null, false, 0, NaN and "" are false.
bool isTruthy(const nlohmann::ordered_json& value);

}  // namespace zanfo::services

#include "services/server_rpc.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "data/connection_store/app_state.h"
#include "platform/json_reading.h"
#include "runtime/run_loop.h"
#include "services/server_link.h"

namespace zanfo::services {
namespace {

using Json = nlohmann::ordered_json;

// The request a reply names. The id is matched by its decimal text, so 7, 7.0 and "7" all
// name request 7; anything else names none.
std::optional<std::int64_t> requestIdOf(const Json& id) {
  if (id.is_number_integer()) return id.get<std::int64_t>();
  if (id.is_number_unsigned()) {
    const auto value = id.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (id.is_number_float()) {
    const double value = id.get<double>();
    if (!std::isfinite(value) || std::trunc(value) != value || std::abs(value) > 9.0e15) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
  }
  if (id.is_string()) {
    const auto& text = id.get_ref<const std::string&>();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (std::to_string(value) != text) return std::nullopt;  // "07", "+7" name nothing
    return value;
  }
  return std::nullopt;
}

// The message of an error member: its text, or the JSON text of any other value.
std::string errorMessageOf(const Json& error) {
  if (error.is_string()) return error.get<std::string>();
  return error.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Takes the entries out before settling any, so that a settle can never see a half-changed
// table.
void rejectAll(std::vector<PendingRequest> requests, const std::string& message) {
  for (auto& request : requests)
    request.reject(message);
}

}  // namespace

bool isTruthy(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return false;
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return value.get<std::int64_t>() != 0;
    case Json::value_t::number_unsigned:
      return value.get<std::uint64_t>() != 0;
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      return number != 0 && !std::isnan(number);
    }
    case Json::value_t::string:
      return !value.get_ref<const std::string&>().empty();
    default:
      return true;  // objects, arrays and binary values
  }
}

runtime::Pending<Json> serverRpc(const std::string& action, Json params) {
  runtime::Pending<Json> result;
  ServerLinkState& link = serverLink();
  if (!link.serverSocket || !link.serverConnected) {
    result.reject(kNotConnectedToServer);
    return result;
  }

  const std::int64_t id = ++link.serverRequestCounter;
  link.pendingRequests[id] = PendingRequest{
      [result](Json data) { result.resolve(std::move(data)); },
      [result](const std::string& message) { result.reject(message); },
      runtime::nowMs() + link.settings.requestTimeoutMs,
  };
  Json request = Json::object();
  request["id"] = id;
  request["action"] = action;
  request["params"] = params.is_object() ? std::move(params) : Json::object();
  link.serverSocket->sendText(request.dump(-1, ' ', false, Json::error_handler_t::replace));
  return result;
}

void onServerSocketMessage(const std::string& frame) {
  // Nothing recursive may touch a frame nested without bound. One that nests too deep still
  // fails the request it answers, with the reason, rather than leave it waiting.
  std::optional<std::string> refusal;
  platform::JsonReading reading = platform::readOutsideJson(frame);
  if (!reading.value && platform::nestsTooDeep(frame)) {
    reading.value = platform::readWithinNestingLimit(frame);
    refusal = "the server's reply is nested deeper than " +
              std::to_string(platform::kMaxJsonNesting) + " levels";
  }
  if (!reading.value) return;
  const Json& value = *reading.value;
  // Only an object can be a push or a reply; anything else is dropped, never dereferenced.
  if (!value.is_object()) return;

  const auto type = value.find("type");
  if (type != value.end() && type->is_string() && *type == "config") {
    if (refusal) return;
    const auto transient = value.find("transient");
    if (transient != value.end() && isTruthy(*transient)) data::setWebTransient(true);
    return;
  }

  const auto idMember = value.find("id");
  if (idMember == value.end()) return;
  const std::optional<std::int64_t> id = requestIdOf(*idMember);
  if (!id) return;
  auto& pending = serverLink().pendingRequests;
  const auto entry = pending.find(*id);
  if (entry == pending.end()) return;  // never sent, or already answered
  const PendingRequest request = std::move(entry->second);
  pending.erase(entry);
  if (refusal) {
    request.reject(*refusal);
    return;
  }

  const auto error = value.find("error");
  if (error != value.end() && isTruthy(*error)) {
    request.reject(errorMessageOf(*error));
    return;
  }
  const auto data = value.find("data");
  request.resolve(data != value.end() ? *data : Json());
}

void rejectPendingRequests(const std::string& message) {
  auto& pending = serverLink().pendingRequests;
  std::vector<PendingRequest> requests;
  for (auto& [id, request] : pending)
    requests.push_back(std::move(request));
  pending.clear();
  rejectAll(std::move(requests), message);
}

void expireOverdueRequests() {
  auto& pending = serverLink().pendingRequests;
  const std::int64_t now = runtime::nowMs();
  std::vector<PendingRequest> overdue;
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->second.expiresAtMs <= now) {
      overdue.push_back(std::move(it->second));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  rejectAll(std::move(overdue), kNotConnectedToServer);
}

}  // namespace zanfo::services

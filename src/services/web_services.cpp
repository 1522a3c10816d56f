#include "services/web_services.h"

#include <cmath>

#include "data/telemetry/telemetry.h"
#include "platform/json_reading.h"
#include "runtime/run_loop.h"
#include "services/failure_text.h"
#include "services/server_rpc.h"
#include "services/service_state.h"

namespace zanfo::services {
namespace {

using Json = nlohmann::ordered_json;

// Sends one request and waits in place: the link's frames reach this wait through the
// completion queue, and a link that closes or stays silent fails the request.
runtime::Pending<Json> ask(const std::string& action, Json params) {
  const runtime::Pending<Json> reply = serverRpc(action, std::move(params));
  runtime::waitInPlace(reply);
  return reply;
}

// The same error form as the direct path's: {"error": message}, written by the JSON writer.
std::string findErrorAnswer(const std::string& message) {
  const Json answer = {{"error", messageOr(message, "query failed")}};
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The count of an update or a delete of one document: 1 for a reply whose data is a whole
// number above 0, whatever number it is; 0 for anything else.
std::int64_t countOf(const runtime::Pending<Json>& reply) {
  if (!reply.isFulfilled()) return 0;
  const Json& data = reply.value();
  // Asked first: the reader's unsigned numbers are integers too.
  if (data.is_number_unsigned()) return data.get<std::uint64_t>() > 0 ? 1 : 0;
  if (data.is_number_integer()) return data.get<std::int64_t>() > 0 ? 1 : 0;
  if (data.is_number_float()) {
    const double value = data.get<double>();
    return std::isfinite(value) && std::trunc(value) == value && value > 0 ? 1 : 0;
  }
  return 0;
}

// Names from a reply: an array as it is, a text holding a JSON array parsed; else empty.
Json namesOf(const runtime::Pending<Json>& reply) {
  if (!reply.isFulfilled()) return Json::array();
  const Json& data = reply.value();
  if (data.is_array()) return data;
  if (data.is_string()) {
    platform::JsonReading parsed = platform::readOutsideJson(data.get_ref<const std::string&>());
    if (parsed.value && parsed.value->is_array()) return std::move(*parsed.value);
  }
  return Json::array();
}

}  // namespace

bool webConnect(const std::string& uri) {
  const auto reply = ask("connect", Json{{"uri", uri}});
  ServiceState& state = serviceState();
  if (reply.isRejected()) {
    state.lastConnectError = messageOr(reply.error(), "Connection failed via server");
    return false;
  }
  state.connectedUri = uri;
  data::trackConnect();
  return true;
}

std::string webFind(const std::string& db, const std::string& coll,
                    const std::optional<std::string>& filterText) {
  Json params = Json::object();
  params["dbName"] = db;
  params["collName"] = coll;
  // The companion reads the filter as JSON; a blank one is the empty filter here as well.
  params["filter"] = filterText && !isBlankFilter(*filterText) ? *filterText : "{}";
  const auto reply = ask("find", std::move(params));
  if (reply.isRejected()) return findErrorAnswer(reply.error());
  const Json& data = reply.value();
  if (data.is_string()) return data.get<std::string>();
  return data.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::int64_t webUpdateOne(const std::string& db, const std::string& coll,
                          const std::string& filterText, const std::string& updateText) {
  if (!isSelectiveFilter(filterText)) return 0;
  Json params = Json::object();
  params["dbName"] = db;
  params["collName"] = coll;
  params["filter"] = filterText;
  params["update"] = updateText;
  return countOf(ask("updateOne", std::move(params)));
}

std::int64_t webDeleteOne(const std::string& db, const std::string& coll,
                          const std::string& filterText) {
  if (!isSelectiveFilter(filterText)) return 0;
  Json params = Json::object();
  params["dbName"] = db;
  params["collName"] = coll;
  params["filter"] = filterText;
  return countOf(ask("deleteOne", std::move(params)));
}

// The names a listing answered; a failure is kept for the explorer, which shows it.
Json listingNames(const runtime::Pending<Json>& reply) {
  if (reply.isRejected()) {
    serviceState().lastListingError = messageOr(reply.error(), "unknown error");
  }
  return namesOf(reply);
}

Json webListDatabases() {
  return listingNames(ask("listDatabases", Json::object()));
}

Json webListCollections(const std::string& db) {
  return listingNames(ask("listCollections", Json{{"dbName", db}}));
}

}  // namespace zanfo::services

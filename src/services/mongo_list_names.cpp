#include "runtime/run_loop.h"
#include "services/failure_text.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "services/web_services.h"

namespace zanfo::services {
namespace {

using Json = nlohmann::ordered_json;

// Waits for a listing and answers its names as they come; a failure, or a text that does not
// parse, shows `failurePrefix` and the message and answers an empty array.
Json namesOf(const runtime::Pending<std::string>& listing, const char* failurePrefix) {
  runtime::waitInPlace(listing);
  std::string& failure = serviceState().lastListingError;
  if (listing.isRejected()) {
    failure = messageOr(listing.error(), "unknown error");
    setStatus(failurePrefix + failure, true);
    return Json::array();
  }
  try {
    Json names = Json::parse(listing.value());
    return names.is_array() ? names : Json::array();
  } catch (const Json::exception& e) {
    failure = messageOr(e.what(), "unknown error");
    setStatus(failurePrefix + failure, true);
    return Json::array();
  }
}

}  // namespace

Json mongoListDatabases() {
  ServiceState& state = serviceState();
  state.lastListingError.clear();
  if (state.isWeb) return webListDatabases();
  const std::shared_ptr<platform::MongoClient> client = state.mongoClient;
  if (!client) return Json::array();
  return namesOf(client->listDatabaseNames(), "Failed to list databases: ");
}

Json mongoListCollections(const std::string& db) {
  ServiceState& state = serviceState();
  state.lastListingError.clear();
  if (state.isWeb) return webListCollections(db);
  const std::shared_ptr<platform::MongoClient> client = state.mongoClient;
  if (!client) return Json::array();
  return namesOf(client->database(db).listCollectionNames(), "Failed to list collections: ");
}

}  // namespace zanfo::services

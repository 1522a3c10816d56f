/*
 * Deletes one document, with the filter given either as JSON text or as BSON bytes. Both forms go
 * to the companion in the web build and otherwise through the current client, where the filter is
 * checked before the request is made.
 */
#include "services/failure_text.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "services/web_services.h"
#include "services/writes.h"

namespace zanfo::services {
namespace {

constexpr const char* kFailed = "Delete failed: ";

}  // namespace

std::int64_t mongoDeleteOne(const std::string& db, const std::string& coll,
                            const std::string& filterText) {
  const ServiceState& state = serviceState();
  if (state.isWeb) return webDeleteOne(db, coll, filterText);
  // The local copy keeps the client alive until the count is in, even if the shared state lets go
  // of it first.
  const std::shared_ptr<platform::MongoClient> client = state.mongoClient;
  // Zero is also the answer when nothing matched, and no status is set here, so the count alone
  // does not tell the two apart.
  if (!client) return 0;
  // An empty filter such as "{}" would match every document, and the server would delete whichever
  // it met first.
  if (!isSelectiveFilter(filterText)) {
    setStatus(std::string(kFailed) + "Invalid filter", true);
    return 0;
  }
  return countOfWrite(client->database(db).collection(coll).deleteOne(filterText), kFailed);
}

std::int64_t mongoDeleteOne(const std::string& db, const std::string& coll,
                            const platform::BsonBytes& filter) {
  const ServiceState& state = serviceState();
  if (state.isWeb) {
    const CompanionText filterText = companionTextOf(filter);
    if (!filterText.text) {
      setStatus(kFailed + ("the filter " + filterText.refusal), true);
      return 0;
    }
    return webDeleteOne(db, coll, *filterText.text);
  }
  const std::shared_ptr<platform::MongoClient> client = state.mongoClient;
  if (!client) return 0;
  if (!isSelectiveFilter(filter)) {
    setStatus(std::string(kFailed) + "Invalid filter", true);
    return 0;
  }
  return countOfWrite(client->database(db).collection(coll).deleteOne(filter), kFailed);
}

}  // namespace zanfo::services

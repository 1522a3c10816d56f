/*
 * Updates one document, with the filter and the update given either as JSON text or as BSON bytes.
 * The web build hands both to the companion as text, while the desktop path checks the filter and
 * passes both to the driver in the form they came in.
 */
#include "services/failure_text.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "services/web_services.h"
#include "services/writes.h"

namespace zanfo::services {
namespace {

constexpr const char* kFailed = "Update failed: ";

}  // namespace

std::int64_t mongoUpdateOne(const std::string& db, const std::string& coll,
                            const std::string& filterText, const std::string& updateText) {
  const ServiceState& state = serviceState();
  if (state.isWeb) return webUpdateOne(db, coll, filterText, updateText);
  const std::shared_ptr<platform::MongoClient> client = state.mongoClient;
  if (!client) return 0;
  // Only the filter is checked here; a malformed update is left to the driver, whose failure is
  // reported through countOfWrite.
  if (!isSelectiveFilter(filterText)) {
    setStatus(std::string(kFailed) + "Invalid filter", true);
    return 0;
  }
  return countOfWrite(client->database(db).collection(coll).updateOne(filterText, updateText),
                      kFailed);
}

std::int64_t mongoUpdateOne(const std::string& db, const std::string& coll,
                            const platform::BsonBytes& filter, const platform::BsonBytes& update) {
  const ServiceState& state = serviceState();
  if (state.isWeb) {
    const CompanionText filterText = companionTextOf(filter);
    const CompanionText updateText = companionTextOf(update);
    // Both texts must exist before anything is sent. If both were refused, the status names the
    // filter alone: "Update failed: the filter " and its reason; the update is named only when the
    // filter has a text.
    if (!filterText.text || !updateText.text) {
      setStatus(kFailed + (filterText.text ? "the update " + updateText.refusal
                                           : "the filter " + filterText.refusal),
                true);
      return 0;
    }
    return webUpdateOne(db, coll, *filterText.text, *updateText.text);
  }
  const std::shared_ptr<platform::MongoClient> client = state.mongoClient;
  if (!client) return 0;
  // With an empty filter the update would land on an arbitrary document of the collection.
  if (!isSelectiveFilter(filter)) {
    setStatus(std::string(kFailed) + "Invalid filter", true);
    return 0;
  }
  return countOfWrite(client->database(db).collection(coll).updateOne(filter, update), kFailed);
}

}  // namespace zanfo::services

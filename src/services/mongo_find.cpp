#include "runtime/run_loop.h"
#include "services/failure_text.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/web_services.h"

namespace zanfo::services {
namespace {

// {"error": message}, written by the JSON writer so that any message gives valid JSON.
std::string errorAnswer(const std::string& message) {
  const nlohmann::ordered_json answer = {{"error", messageOr(message, "query failed")}};
  return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Runs `find` on the collection of the current client and waits in place for its answer.
template <typename Find>
platform::FindAnswer findWithClient(const std::string& db, const std::string& coll, Find find) {
  // Held for the call: a client dropped meanwhile stays usable until the answer is in.
  const std::shared_ptr<platform::MongoClient> client = serviceState().mongoClient;
  if (!client) return platform::FindAnswer::ofText(errorAnswer("not connected"));

  const auto found = find(client->database(db).collection(coll));
  runtime::waitInPlace(found);
  if (found.isRejected()) return platform::FindAnswer::ofText(errorAnswer(found.error()));
  auto answer = found;  // shares the result; its text is moved out rather than copied
  return std::move(answer.value());
}

}  // namespace

platform::FindAnswer mongoFind(const std::string& db, const std::string& coll,
                               std::optional<std::string> filterText) {
  if (serviceState().isWeb) return platform::FindAnswer::ofText(webFind(db, coll, filterText));
  return findWithClient(db, coll, [&filterText](const platform::MongoCollection& collection) {
    return collection.find(filterText.value_or("{}"));
  });
}

platform::FindAnswer mongoFind(const std::string& db, const std::string& coll,
                               const std::string& filterText, const platform::BsonBytes& filter) {
  if (serviceState().isWeb) return platform::FindAnswer::ofText(webFind(db, coll, filterText));
  return findWithClient(db, coll, [&filter](const platform::MongoCollection& collection) {
    return collection.find(filter);
  });
}

}  // namespace zanfo::services

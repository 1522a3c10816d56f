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

}  // namespace

platform::FindAnswer mongoFind(const std::string& db, const std::string& coll,
                               std::optional<std::string> filterText) {
  const ServiceState& state = serviceState();
  if (state.isWeb) return platform::FindAnswer::ofText(webFind(db, coll, filterText));
  // Held for the call: a client dropped meanwhile stays usable until the answer is in.
  const std::shared_ptr<platform::MongoClient> client = state.mongoClient;
  if (!client) return platform::FindAnswer::ofText(errorAnswer("not connected"));

  const auto found = client->database(db).collection(coll).find(filterText.value_or("{}"));
  runtime::waitInPlace(found);
  if (found.isRejected()) return platform::FindAnswer::ofText(errorAnswer(found.error()));
  auto answer = found;  // shares the result; its text is moved out rather than copied
  return std::move(answer.value());
}

}  // namespace zanfo::services

#include "runtime/run_loop.h"
#include "services/failure_text.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "services/web_services.h"

namespace zanfo::services {

std::int64_t mongoUpdateOne(const std::string& db, const std::string& coll,
                            const std::string& filterText, const std::string& updateText) {
  const ServiceState& state = serviceState();
  if (state.isWeb) return webUpdateOne(db, coll, filterText, updateText);
  const std::shared_ptr<platform::MongoClient> client = state.mongoClient;
  if (!client) return 0;
  if (!isSelectiveFilter(filterText)) {
    setStatus("Update failed: Invalid filter", true);
    return 0;
  }

  const auto updated = client->database(db).collection(coll).updateOne(filterText, updateText);
  runtime::waitInPlace(updated);
  if (updated.isRejected()) {
    setStatus("Update failed: " + messageOr(updated.error(), "unknown error"), true);
    return 0;
  }
  return updated.value();
}

}  // namespace zanfo::services

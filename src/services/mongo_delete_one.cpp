#include "runtime/run_loop.h"
#include "services/failure_text.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "services/web_services.h"

namespace zanfo::services {

std::int64_t mongoDeleteOne(const std::string& db, const std::string& coll,
                            const std::string& filterText) {
  const ServiceState& state = serviceState();
  if (state.isWeb) return webDeleteOne(db, coll, filterText);
  const std::shared_ptr<platform::MongoClient> client = state.mongoClient;
  if (!client) return 0;
  if (!isSelectiveFilter(filterText)) {
    setStatus("Delete failed: Invalid filter", true);
    return 0;
  }

  const auto deleted = client->database(db).collection(coll).deleteOne(filterText);
  runtime::waitInPlace(deleted);
  if (deleted.isRejected()) {
    setStatus("Delete failed: " + messageOr(deleted.error(), "unknown error"), true);
    return 0;
  }
  return deleted.value();
}

}  // namespace zanfo::services

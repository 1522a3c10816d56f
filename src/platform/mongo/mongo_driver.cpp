#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/mongo/driver_log.h"
#include "platform/mongo/mongoc_handles.h"

namespace zanfo::platform {
namespace {

std::atomic<int> liveClients{0};

void cleanupAtExit() {
  if (liveClients.load() == 0) mongoc_cleanup();
}

}  // namespace

void ensureMongoDriver() {
  static std::once_flag once;
  std::call_once(once, [] {
    routeDriverLog();
    mongoc_init();
    std::atexit(cleanupAtExit);
  });
}

void noteClientCreated() {
  ++liveClients;
}
void noteClientDestroyed() {
  --liveClients;
}

}  // namespace zanfo::platform

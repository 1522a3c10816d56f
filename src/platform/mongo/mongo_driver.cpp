#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/mongo/driver_log.h"
#include "platform/mongo/mongo_client.h"
#include "platform/mongo/mongoc_handles.h"
#include "platform/mongo/no_terminal_prompts.h"

namespace zanfo::platform {
namespace {

std::atomic<int> liveClients{0};

// What the end of a program that did not end its clients itself (a test, a tool) gives those
// still telling their servers goodbye, before it cleans the driver up without them.
constexpr std::chrono::seconds kEndingClientsAtExit{2};

void cleanupAtExit() {
  if (waitForClientsToEnd(kEndingClientsAtExit)) mongoc_cleanup();
}

}  // namespace

void ensureMongoDriver() {
  static std::once_flag once;
  std::call_once(once, [] {
    routeDriverLog();
    mongoc_init();
    keepOpenSslOffTheTerminal();
    std::atexit(cleanupAtExit);
  });
}

void noteClientCreated() {
  ++liveClients;
}
void noteClientDestroyed() {
  --liveClients;
}

bool waitForClientsToEnd(std::chrono::milliseconds within) {
  // Polled rather than signalled: a condition variable could be destroyed with the statics while
  // a client's thread still ends.
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (liveClients.load() > 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace zanfo::platform

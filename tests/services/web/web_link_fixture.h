#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "companion_server.h"
#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "eventually.h"
#include "platform/web_storage.h"
#include "runtime/run_loop.h"
#include "services/server_link.h"
#include "services/server_rpc.h"
#include "services/service_state.h"
#include "services/status.h"
#include "temp_dir.h"

namespace zanfo::services {

inline constexpr int kWebPlatform = 5;

// Runs continuations and completions, as a wait in place does, until `done` holds; false when
// it never does. The limit of a minute only keeps a broken build from hanging.
inline bool pumpUntil(const std::function<bool()>& done) {
  return testsupport::comesTrueWithin(std::chrono::minutes(1), done, [] {
    runtime::runContinuations();
    runtime::completions().drain();
  });
}

// Pumps until `pending` has settled.
template <typename T>
bool settle(const runtime::Pending<T>& pending) {
  return pumpUntil([&] { return pending.isSettled(); });
}

inline ServerLinkSettings settingsFor(std::optional<PageLocation> location,
                                      std::int64_t requestTimeoutMs = 30000) {
  ServerLinkSettings settings;
  settings.pageLocation = [location] { return location; };
  settings.requestTimeoutMs = requestTimeoutMs;
  return settings;
}

// The web build's module state with a private store and a companion server on loopback. Each
// status the link reports is kept in `statuses`.
class WebLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::resetRunLoop();
    data::resetConnectionStore(data::StoreSettings{kWebPlatform, dir_.path() / "data",
                                                   std::make_shared<platform::InMemoryStorage>()});
    data::resetTelemetry("", kWebPlatform);
    initServiceState(kWebPlatform);
    resetStatus();
    resetServerLink();
  }
  void TearDown() override {
    resetServerLink();
    resetServiceState();
    runtime::resetRunLoop();
  }

  PageLocation serverPage() const { return PageLocation{"http:", server_->host()}; }

  // Opens the link to the companion server and waits until it is open.
  void openLink(std::int64_t requestTimeoutMs = 30000) {
    initServerLink(settingsFor(serverPage(), requestTimeoutMs));
    startServerLink([this](bool connected) { statuses.push_back(connected); });
    ASSERT_TRUE(pumpUntil([] { return serverLink().serverConnected; })) << "link never opened";
  }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::CompanionServer> server_ =
      std::make_unique<testsupport::CompanionServer>();
  std::vector<bool> statuses;
};

}  // namespace zanfo::services

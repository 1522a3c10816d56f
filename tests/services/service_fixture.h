#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "platform/mongo/mongo_client.h"
#include "platform/web_storage.h"
#include "runtime/run_loop.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "temp_dir.h"
#include "wire_server.h"

namespace zanfo::services {

// The port of a server that has just stopped: nothing listens there.
inline std::uint16_t closedPort() {
  testsupport::WireServer server;
  return server.port();
}

inline std::string uriOfPort(std::uint16_t port) {
  return "mongodb://127.0.0.1:" + std::to_string(port) + "/?serverSelectionTimeoutMS=300";
}

// Fresh service state, status line, run loop and a private store for every test, with a wire
// server to talk to. Usage events go nowhere unless a test points them somewhere.
class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::resetRunLoop();
    data::resetConnectionStore(data::StoreSettings{4, dir_.path() / "data",
                                                   std::make_shared<platform::InMemoryStorage>()});
    data::resetTelemetry("", 4);
    initServiceState(4);
    resetStatus();
  }
  void TearDown() override {
    resetServiceState();
    runtime::resetRunLoop();
    // Clients end on their own threads; the next test counts threads and sockets afresh.
    EXPECT_TRUE(platform::waitForClientsToEnd(std::chrono::seconds(10)));
  }

  void connectToServer() {
    ASSERT_TRUE(mongoConnect(server_.uri())) << serviceState().lastConnectError;
  }

  // Makes a client for `uri` the current one without any server contact, as a connection whose
  // server later went away, or whose credentials the server refuses, would be.
  void useClientFor(const std::string& uri) {
    const auto connecting = platform::MongoClient::connect(uri);
    runtime::waitInPlace(connecting);
    ASSERT_TRUE(connecting.isFulfilled()) << connecting.error();
    serviceState().mongoClient = connecting.value();
  }

  // What the status line holds, "" when nothing was shown.
  static std::string statusText() { return lastStatus().shown ? lastStatus().text : ""; }

  testsupport::TempDir dir_;
  testsupport::WireServer server_;
};

}  // namespace zanfo::services

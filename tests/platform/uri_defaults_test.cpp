/*
 * Checks what applyUriDefaults writes into a parsed connection string, then how a client behaves
 * when its server stops and returns on the same port. The first test reads the options back and
 * compares them as one Timeouts value. The second drives a MongoClient against a WireServer,
 * waiting out each pending result before the next step, because the query after the restart must
 * follow a listing that failed while the server was down.
 */
#include "platform/mongo/uri_defaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/mongo/mongo_client.h"
#include "runtime/run_loop.h"
#include "wire_server.h"

namespace zanfo::platform {
namespace {

struct UriDeleter {
  void operator()(mongoc_uri_t* uri) const { mongoc_uri_destroy(uri); }
};

struct Timeouts {
  int connect;
  int serverSelection;
  int socket;
  bool tryOnce;
  bool operator==(const Timeouts&) const = default;
};

// A string the driver refuses fails the expectation and yields zeros, so the null pointer goes no
// further.
Timeouts timeoutsAfterDefaults(const std::string& text) {
  std::unique_ptr<mongoc_uri_t, UriDeleter> uri(mongoc_uri_new(text.c_str()));
  EXPECT_NE(uri, nullptr) << text;
  if (!uri) return {};
  applyUriDefaults(uri.get());
  // Read from the options themselves: the driver's getters take 0 for "not set".
  const bson_t* options = mongoc_uri_get_options(uri.get());
  // Gives -1 for an absent option, which keeps it apart from an explicit 0 such as
  // socketTimeoutMS=0. The lookup ignores case, so ServerSelectionTimeoutMS in a string is found
  // too.
  auto number = [&](const char* key) {
    bson_iter_t it;
    return bson_iter_init_find_case(&it, options, key) ? bson_iter_int32(&it) : -1;
  };
  bson_iter_t it;
  // Absent counts as true, the driver's own default for a single client, so a false in the table
  // shows that the option was really written.
  const bool tryOnce = bson_iter_init_find_case(&it, options, MONGOC_URI_SERVERSELECTIONTRYONCE)
                           ? bson_iter_bool(&it)
                           : true;
  return {number(MONGOC_URI_CONNECTTIMEOUTMS), number(MONGOC_URI_SERVERSELECTIONTIMEOUTMS),
          number(MONGOC_URI_SOCKETTIMEOUTMS), tryOnce};
}

TEST(UriDefaultsTest, StringsWithoutTimeOutsGetOursAndTheUsersOwnValuesWin) {
  const struct {
    std::string uri;
    Timeouts expected;
  } cases[] = {
      {"mongodb://h", {10000, 10000, 30000, false}},
      {"mongodb://u:p@h1:1,h2:2/db?authSource=admin", {10000, 10000, 30000, false}},
      {"mongodb://h/?connectTimeoutMS=500", {500, 10000, 30000, false}},
      {"mongodb://h/?ServerSelectionTimeoutMS=700", {10000, 700, 30000, false}},
      {"mongodb://h/?socketTimeoutMS=0", {10000, 10000, 0, false}},
      {"mongodb://h/?serverSelectionTryOnce=true", {10000, 10000, 30000, true}},
      {"mongodb://h/?serverselectiontryonce=false&sockettimeoutms=300000",
       {10000, 10000, 300000, false}},
      {"mongodb://h/?connectTimeoutMS=1&serverSelectionTimeoutMS=2&socketTimeoutMS=3",
       {1, 2, 3, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(timeoutsAfterDefaults(c.uri), c.expected) << c.uri;
}

class ServerRestartTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::resetRunLoop(); }
  void TearDown() override { runtime::resetRunLoop(); }

  // A server on a port below the system's ephemeral range (32768 and up on Linux), so that no
  // other test's server or client takes the port while this one is down between its two lives.
  static std::unique_ptr<testsupport::WireServer> serverOnAFixedPort() {
    std::mt19937 pick(std::random_device{}());
    std::uniform_int_distribution<int> ports(20000, 32000);
    // A port that cannot be had throws and another is drawn; attempts count from 0, so the 51st
    // failure reaches the test.
    for (int attempt = 0;; ++attempt) {
      try {
        return std::make_unique<testsupport::WireServer>(static_cast<std::uint16_t>(ports(pick)));
      } catch (const std::runtime_error&) {
        if (attempt == 50) throw;
      }
    }
  }

  // Returns once the result is settled either way, so callers must still ask whether it was
  // fulfilled or rejected.
  template <typename T>
  static runtime::Pending<T> settled(runtime::Pending<T> pending) {
    runtime::waitInPlace(pending);
    return pending;
  }
};

TEST_F(ServerRestartTest, TheFirstQueryAfterARestartFindsTheServerAgain) {
  auto server = serverOnAFixedPort();
  const std::uint16_t port = server->port();
  server->insertJson("shop", "orders", R"({"_id": 1})");
  const std::string base = "mongodb://127.0.0.1:" + std::to_string(port) +
                           "/?heartbeatFrequencyMS=500&serverSelectionTimeoutMS=4000";
  // Ours retries server selection; a string that asks to try once keeps the driver's way.
  const struct {
    std::string uri;
    bool answers;
  } cases[] = {{base, true}, {base + "&serverSelectionTryOnce=true", false}};
  // The cases share one server variable: each round leaves a restarted server on the port for the
  // next client to connect to.
  for (const auto& c : cases) {
    auto connecting = settled(MongoClient::connect(c.uri));
    ASSERT_TRUE(connecting.isFulfilled());
    const std::shared_ptr<MongoClient> client = connecting.value();
    ASSERT_TRUE(settled(client->listDatabaseNames()).isFulfilled());

    // The old server must be destroyed before its successor is built, since both use the same
    // port.
    server.reset();
    EXPECT_TRUE(settled(client->listDatabaseNames()).isRejected()) << "the server is gone";
    server = std::make_unique<testsupport::WireServer>(port);
    server->insertJson("shop", "orders", R"({"_id": 1})");

    // This is the client's first operation since the failed listing. With try-once, selection
    // gives up with the rescan message instead of waiting to look again.
    const auto found = settled(client->database("shop").collection("orders").find("{}"));
    EXPECT_EQ(found.isFulfilled(), c.answers) << c.uri;
    if (found.isRejected()) {
      EXPECT_NE(found.error().find("No servers yet eligible for rescan"), std::string::npos)
          << found.error();
    }
    client->close();
  }
}

}  // namespace
}  // namespace zanfo::platform

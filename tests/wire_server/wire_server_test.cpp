// The wire server driven by real libmongoc: handshake, listings, cursors and faults.
#include "wire_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "eventually.h"
#include "mongoc_helpers.h"

namespace zanfo::testsupport {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace zanfo::testsupport::testing;

class WireServerTest : public ::testing::Test {
 protected:
  WireServer server;
  ClientPtr client = connectTo(server.uri());
};

TEST_F(WireServerTest, HandshakeThenPingOverOpMsg) {
  const Outcome ping = runCommand(client.get(), "admin", R"({"ping": 1})");
  ASSERT_TRUE(ping.ok) << ping.message;
  EXPECT_GE(server.commandCount("isMaster") + server.commandCount("hello"), 1);
  EXPECT_EQ(server.commandCount("ping"), 1);
  // $db only exists in OP_MSG commands: the driver moved on from the legacy handshake.
  EXPECT_THAT(server.lastCommandJson("ping"), HasSubstr(R"("$db" : "admin")"));
}

TEST_F(WireServerTest, BuildInfoAnswersAVersion) {
  const Outcome info = runCommand(client.get(), "admin", R"({"buildInfo": 1})");
  ASSERT_TRUE(info.ok) << info.message;
  EXPECT_THAT(info.json, HasSubstr(R"("version" : "5.0.0")"));
}

TEST_F(WireServerTest, ListsNoDatabasesOnAnEmptyServer) {
  const Outcome names = databaseNames(client.get());
  ASSERT_TRUE(names.ok) << names.message;
  EXPECT_THAT(names.documents, IsEmpty());
}

TEST_F(WireServerTest, ListsSeededDatabasesByName) {
  server.insertJson("beta", "things", R"({"a": 1})");
  server.createCollection("alpha", "empty");
  const Outcome names = databaseNames(client.get());
  ASSERT_TRUE(names.ok) << names.message;
  EXPECT_THAT(names.documents, ElementsAre("alpha", "beta"));
  EXPECT_THAT(server.lastCommandJson("listDatabases"), HasSubstr(R"("nameOnly" : true)"));

  const Outcome full = runCommand(client.get(), "admin", R"({"listDatabases": 1})");
  ASSERT_TRUE(full.ok) << full.message;
  EXPECT_THAT(full.json, HasSubstr("sizeOnDisk"));
  EXPECT_THAT(full.json, HasSubstr("totalSize"));
}

TEST_F(WireServerTest, ListsCollectionsOfOneDatabase) {
  server.createCollection("shop", "orders");
  server.insertJson("shop", "customers", R"({"name": "Ada"})");
  server.createCollection("other", "ignored");
  const Outcome names = collectionNames(client.get(), "shop");
  ASSERT_TRUE(names.ok) << names.message;
  EXPECT_THAT(names.documents, ElementsAre("customers", "orders"));
  EXPECT_THAT(collectionNames(client.get(), "missing").documents, IsEmpty());
}

TEST_F(WireServerTest, FindReturnsEveryDocumentAcrossGetMoreBatches) {
  for (int n = 0; n < 250; ++n) {
    server.insertJson("db", "many", R"({"n": )" + std::to_string(n) + "}");
  }
  const auto collection = collectionOf(client.get(), "db", "many");
  const Outcome found = findAll(collection.get(), "{}");
  ASSERT_TRUE(found.ok) << found.message;
  ASSERT_EQ(found.documents.size(), 250U);
  EXPECT_EQ(found.documents, server.documentsJson("db", "many"));
  EXPECT_EQ(server.commandCount("getMore"), 2);  // 101 + 101 + 48

  server.setBatchSize(50);
  ASSERT_EQ(findAll(collection.get(), "{}").documents.size(), 250U);
  EXPECT_EQ(server.commandCount("getMore"), 2 + 4);

  ASSERT_EQ(findAll(collection.get(), "{}", R"({"batchSize": 100})").documents.size(), 250U);
  EXPECT_EQ(server.commandCount("getMore"), 2 + 4 + 2);
  EXPECT_THAT(server.lastCommandJson("getMore"),
              HasSubstr(R"("batchSize" : { "$numberLong" : "100" })"));
  EXPECT_EQ(server.commandCount("killCursors"), 0);
}

// Whatever count the client asks for, a batch stops before 16 MiB of documents (two of 6 MiB
// each), on a collection with an end and on one without.
TEST_F(WireServerTest, ABatchHoldsAtMost16MiBOfDocuments) {
  const std::string text(std::size_t{6} << 20, 'x');
  for (const char* coll : {"finite", "endless"}) {
    for (int n = 0; n < 5; ++n) {
      bson_t* document = bson_new();
      BSON_APPEND_INT32(document, "_id", n);
      BSON_APPEND_UTF8(document, "text", text.c_str());
      server.insert("db", coll, document);
      bson_destroy(document);
    }
  }
  server.serveEndlessly("db", "endless");
  server.setBatchSize(10000);
  const auto finite = collectionOf(client.get(), "db", "finite");
  ASSERT_EQ(findAll(finite.get(), "{}").documents.size(), 5U);
  EXPECT_EQ(server.commandCount("getMore"), 2);  // 2 + 2 + 1

  const auto endless = collectionOf(client.get(), "db", "endless");
  bson_t filter = BSON_INITIALIZER;
  mongoc_cursor_t* cursor =
      mongoc_collection_find_with_opts(endless.get(), &filter, nullptr, nullptr);
  const bson_t* document = nullptr;
  for (int read = 0; read < 7; ++read)
    ASSERT_TRUE(mongoc_cursor_next(cursor, &document)) << "after " << read;
  EXPECT_EQ(server.commandCount("getMore"), 2 + 3);  // 2 + 2 + 2 + 2
  mongoc_cursor_destroy(cursor);
  bson_destroy(&filter);
}

TEST_F(WireServerTest, AbandonedCursorIsKilled) {
  for (int n = 0; n < 150; ++n)
    server.insertJson("db", "many", R"({"n": 1})");
  const auto collection = collectionOf(client.get(), "db", "many");
  bson_t filter = BSON_INITIALIZER;
  mongoc_cursor_t* cursor =
      mongoc_collection_find_with_opts(collection.get(), &filter, nullptr, nullptr);
  const bson_t* document = nullptr;
  ASSERT_TRUE(mongoc_cursor_next(cursor, &document));
  mongoc_cursor_destroy(cursor);
  bson_destroy(&filter);
  EXPECT_EQ(server.commandCount("killCursors"), 1);
  EXPECT_THAT(server.lastCommandJson("killCursors"), HasSubstr(R"("killCursors" : "many")"));
  // The killed cursor is gone: a getMore on it fails.
  const Outcome stale = runCommand(client.get(), "db",
                                   R"({"getMore": {"$numberLong": "7001"}, "collection": "many"})");
  EXPECT_FALSE(stale.ok);
  EXPECT_EQ(stale.code, 43U);
}

TEST_F(WireServerTest, AnEndlessCollectionRepeatsItsDocumentsUntilTheCursorIsKilled) {
  server.insertJson("db", "endless", R"({"n": 1})");
  server.insertJson("db", "endless", R"({"n": 2})");
  server.insertJson("db", "endless", R"({"n": 3, "skip": true})");
  server.serveEndlessly("db", "endless");
  const auto collection = collectionOf(client.get(), "db", "endless");
  bson_t filter = BSON_INITIALIZER;
  BSON_APPEND_BOOL(&filter, "skip", false);  // matches no document: the filter still applies
  mongoc_cursor_t* none =
      mongoc_collection_find_with_opts(collection.get(), &filter, nullptr, nullptr);
  const bson_t* document = nullptr;
  EXPECT_FALSE(mongoc_cursor_next(none, &document));
  mongoc_cursor_destroy(none);
  bson_reinit(&filter);
  mongoc_cursor_t* cursor =
      mongoc_collection_find_with_opts(collection.get(), &filter, nullptr, nullptr);
  std::int64_t sum = 0;
  for (int read = 0; read < 1000; ++read) {
    ASSERT_TRUE(mongoc_cursor_next(cursor, &document)) << "after " << read;
    bson_iter_t n;
    ASSERT_TRUE(bson_iter_init_find(&n, document, "n"));
    sum += bson_iter_as_int64(&n);
  }
  EXPECT_EQ(sum, 333 * (1 + 2 + 3) + 1);  // the three documents in order, round after round
  EXPECT_GE(server.commandCount("getMore"), 9);
  mongoc_cursor_destroy(cursor);
  bson_destroy(&filter);
  EXPECT_EQ(server.commandCount("killCursors"), 1);
}

TEST_F(WireServerTest, LimitSkipSortAndProjection) {
  for (int n : {3, 1, 2, 5, 4}) {
    server.insertJson(
        "db", "c",
        R"({"_id": )" + std::to_string(n) + R"(, "n": )" + std::to_string(n) + R"(, "x": "y"})");
  }
  const auto collection = collectionOf(client.get(), "db", "c");
  const Outcome found =
      findAll(collection.get(), "{}",
              R"({"sort": {"n": -1}, "skip": 1, "limit": 2, "projection": {"x": 0}})");
  ASSERT_TRUE(found.ok) << found.message;
  EXPECT_THAT(found.documents,
              ElementsAre(R"({ "_id" : { "$numberInt" : "4" }, "n" : { "$numberInt" : "4" } })",
                          R"({ "_id" : { "$numberInt" : "3" }, "n" : { "$numberInt" : "3" } })"));
}

TEST_F(WireServerTest, KeepsEveryBsonTypeIntact) {
  const std::string document =
      R"({"_id": {"$oid": "65a1b2c3d4e5f60718293a4b"}, "when": {"$date": "2024-01-02T03:04:05.678Z"},)"
      R"( "big": {"$numberLong": "9007199254740993"}, "price": {"$numberDecimal": "19.99"},)"
      R"( "ratio": 2295.649, "nested": {"list": [1, "two", {"three": null}]}, "text": "Grüße, 東京",)"
      R"( "flag": false, "nothing": null})";
  server.insertJson("db", "types", document);
  const auto collection = collectionOf(client.get(), "db", "types");
  const Outcome found = findAll(collection.get(), "{}");
  ASSERT_TRUE(found.ok) << found.message;
  EXPECT_EQ(found.documents, server.documentsJson("db", "types"));
  EXPECT_THAT(found.documents.at(0), HasSubstr(R"("$numberDouble" : "2295.6489999999998)"));
  EXPECT_THAT(found.documents.at(0), HasSubstr("Grüße, 東京"));
}

TEST_F(WireServerTest, InsertAddsAnObjectIdFirst) {
  server.insertJson("db", "c", R"({"name": "x"})");
  const auto stored = server.documentsJson("db", "c");
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_THAT(stored[0], ::testing::StartsWith(R"({ "_id" : { "$oid" : ")"));
  EXPECT_EQ(server.count("db", "c"), 1U);
  EXPECT_EQ(server.count("db", "missing"), 0U);
  EXPECT_THROW(server.insertJson("db", "c", "{not json"), std::invalid_argument);
}

TEST_F(WireServerTest, UnknownCommandIsRefused) {
  const Outcome reply = runCommand(client.get(), "admin", R"({"frobnicate": 1})");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.code, 59U);
  EXPECT_THAT(reply.message, HasSubstr("no such command: 'frobnicate'"));
}

TEST_F(WireServerTest, InjectedFailureAnswersOkZeroThenClears) {
  server.createCollection("db", "c");
  server.failCommand("find", 13, "not authorized on db", 1);
  const auto collection = collectionOf(client.get(), "db", "c");
  const Outcome failed = findAll(collection.get(), "{}");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.code, 13U);
  EXPECT_EQ(failed.message, "not authorized on db");
  EXPECT_TRUE(findAll(collection.get(), "{}").ok);

  server.failCommand("ping", 8000, "");
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Outcome ping = runCommand(client.get(), "admin", R"({"ping": 1})");
    EXPECT_FALSE(ping.ok);
    EXPECT_EQ(ping.code, 8000U);
    EXPECT_THAT(ping.json, ::testing::Not(HasSubstr("errmsg")));
  }
  server.clearFailures();
  EXPECT_TRUE(runCommand(client.get(), "admin", R"({"ping": 1})").ok);
  EXPECT_EQ(server.commandCount("ping"), 3);
}

TEST_F(WireServerTest, DelayHoldsTheReply) {
  server.setDelayMs("ping", 200);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(runCommand(client.get(), "admin", R"({"ping": 1})").ok);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

// A held reply comes only once released, however long that takes; a server that ends while it
// holds one closes the connection instead.
TEST_F(WireServerTest, AHeldReplyWaitsForItsRelease) {
  server.holdReplies("ping");
  std::atomic<bool> answered = false;
  Outcome ping;
  std::thread asking([&] {
    ping = runCommand(client.get(), "admin", R"({"ping": 1})");
    answered = true;
  });
  ASSERT_TRUE(
      comesTrueWithin(std::chrono::seconds(30), [&] { return server.heldCount("ping") == 1; }));
  EXPECT_FALSE(answered);
  EXPECT_EQ(server.heldCount("find"), 0);
  server.releaseReplies("ping");
  asking.join();
  EXPECT_TRUE(ping.ok) << ping.message;
  EXPECT_EQ(server.heldCount("ping"), 0);
  EXPECT_TRUE(runCommand(client.get(), "admin", R"({"ping": 1})").ok) << "held no more";

  auto ending = std::make_unique<WireServer>();
  ClientPtr endingClient = connectTo(ending->uri() + "&socketTimeoutMS=60000");
  ending->holdReplies("ping");
  std::thread unanswered([&] { ping = runCommand(endingClient.get(), "admin", R"({"ping": 1})"); });
  ASSERT_TRUE(
      comesTrueWithin(std::chrono::seconds(30), [&] { return ending->heldCount("ping") == 1; }));
  ending.reset();
  unanswered.join();
  EXPECT_FALSE(ping.ok);
}

// A held update is not carried out until its release.
TEST(WireServerHold, AHeldCommandWaitsForItsRelease) {
  WireServer server;
  server.insertJson("db", "c", R"({"_id": 1, "n": 1})");
  server.holdReplies("update");
  Outcome held;
  std::thread client([&server, &held] {
    ClientPtr own = connectTo(server.uri() + "&socketTimeoutMS=600000");
    const CollectionPtr collection = collectionOf(own.get(), "db", "c");
    held = updateOne(collection.get(), R"({"_id": 1})", R"({"$set": {"n": 2}})");
  });
  const bool arrived =
      comesTrueWithin(std::chrono::minutes(1), [&] { return server.heldCount("update") == 1; });
  EXPECT_TRUE(arrived);
  EXPECT_THAT(server.documentsJson("db", "c").at(0), HasSubstr(R"("n" : { "$numberInt" : "1" })"))
      << "carried out before its release";
  server.releaseReplies("update");
  client.join();
  EXPECT_TRUE(held.ok) << held.message;
  EXPECT_THAT(server.documentsJson("db", "c").at(0), HasSubstr(R"("n" : { "$numberInt" : "2" })"));
}

TEST(WireServerDelay, DelayBeyondTheSocketTimeoutFailsTheCommand) {
  WireServer server;
  ClientPtr client = connectTo(server.uri() + "&socketTimeoutMS=100");
  server.setDelayMs("ping", 60000);
  const Outcome ping = runCommand(client.get(), "admin", R"({"ping": 1})");
  EXPECT_FALSE(ping.ok);
  // The server is destroyed while that reply is still delayed; the destructor must not wait it out.
}

TEST_F(WireServerTest, DroppedConnectionFailsOnceThenTheDriverReconnects) {
  server.dropConnectionOn("ping", 1);
  const Outcome dropped = runCommand(client.get(), "admin", R"({"ping": 1})");
  EXPECT_FALSE(dropped.ok);
  const Outcome again = runCommand(client.get(), "admin", R"({"ping": 1})");
  EXPECT_TRUE(again.ok) << again.message;
  EXPECT_EQ(server.commandCount("ping"), 2);
}

TEST(WireServerAuth, CredentialsAreRefused) {
  WireServer server;
  ClientPtr client = connectTo("mongodb://zanfo:secret@127.0.0.1:" + std::to_string(server.port()) +
                               "/?serverSelectionTimeoutMS=2000");
  const Outcome ping = runCommand(client.get(), "admin", R"({"ping": 1})");
  EXPECT_FALSE(ping.ok);
  EXPECT_THAT(ping.message, HasSubstr("Authentication failed"));
  EXPECT_GE(server.commandCount("saslStart"), 1);
  EXPECT_EQ(server.commandCount("ping"), 0);
}

TEST(WireServerLifetime, NoServerMeansServerSelectionFails) {
  std::string uri;
  {
    WireServer server;
    uri = server.uri(300);
  }
  ClientPtr client = connectTo(uri);
  const Outcome names = databaseNames(client.get());
  EXPECT_FALSE(names.ok);
}

TEST(WireServerLifetime, DestroyingWithConnectedClientsDoesNotHang) {
  ClientPtr client;
  {
    WireServer server;
    client = connectTo(server.uri(300));
    ASSERT_TRUE(runCommand(client.get(), "admin", R"({"ping": 1})").ok);
  }
  EXPECT_FALSE(runCommand(client.get(), "admin", R"({"ping": 1})").ok);
}

TEST(WireServerLifetime, FixedPortIsUsedAndATakenPortThrows) {
  std::uint16_t freed = 0;
  {
    WireServer ephemeral;
    freed = ephemeral.port();
  }
  WireServer fixed(freed);
  EXPECT_EQ(fixed.port(), freed);
  EXPECT_TRUE(runCommand(connectTo(fixed.uri()).get(), "admin", R"({"ping": 1})").ok);

  WireServer first;
  EXPECT_THROW(WireServer second(first.port()), std::runtime_error);
  EXPECT_EQ(first.uri(1500), "mongodb://127.0.0.1:" + std::to_string(first.port()) +
                                 "/?serverSelectionTimeoutMS=1500");
}

}  // namespace
}  // namespace zanfo::testsupport

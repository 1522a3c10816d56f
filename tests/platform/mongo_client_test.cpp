#include "platform/mongo/mongo_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "eventually.h"
#include "nested_bson.h"
#include "platform/mongo/bson_document.h"
#include "platform/mongo/driver_log.h"
#include "process_resources.h"
#include "runtime/run_loop.h"
#include "support/turkish_locale.h"
#include "wire_server.h"

namespace zanfo::platform {
namespace {

using testsupport::WireServer;

// Answers a copy, which shares the settled state: callers may pass a temporary.
template <typename T>
runtime::Pending<T> settled(runtime::Pending<T> pending) {
  runtime::waitInPlace(pending);
  return pending;
}

// The port of a server that has just stopped: nothing listens there.
std::uint16_t closedPort() {
  WireServer server;
  return server.port();
}

std::string uriOfPort(std::uint16_t port) {
  return "mongodb://127.0.0.1:" + std::to_string(port) + "/?serverSelectionTimeoutMS=300";
}

class MongoClientTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::resetRunLoop(); }
  void TearDown() override {
    runtime::resetRunLoop();
    // Clients end on their own threads; the next test counts threads and sockets afresh.
    EXPECT_TRUE(waitForClientsToEnd(std::chrono::minutes(1)));
  }

  std::shared_ptr<MongoClient> connect(const std::string& uri) {
    const auto& connecting = settled(MongoClient::connect(uri));
    if (connecting.isRejected()) {
      ADD_FAILURE() << connecting.error();
      return nullptr;
    }
    return connecting.value();
  }

  WireServer server_;
};

TEST_F(MongoClientTest, ConnectRefusesStringsThatDoNotParse) {
  const std::vector<std::string> uris = {"", "http://127.0.0.1:27017", "mongodb://",
                                         "mongodb://h:99999", std::string("mongodb://a\0b", 13)};
  for (const std::string& uri : uris) {
    const auto& connecting = settled(MongoClient::connect(uri));
    ASSERT_TRUE(connecting.isRejected()) << uri;
    EXPECT_EQ(connecting.error().rfind("Failed to parse URI: ", 0), 0u) << connecting.error();
    EXPECT_GT(connecting.error().size(), std::string("Failed to parse URI: ").size());
  }
}

TEST_F(MongoClientTest, ConnectContactsNoServerAndTheListingReportsOneThatDoesNotListen) {
  const std::shared_ptr<MongoClient> client = connect(uriOfPort(closedPort()));
  ASSERT_TRUE(client);
  const auto& listing = settled(client->listDatabaseNames());
  ASSERT_TRUE(listing.isRejected());
  EXPECT_EQ(listing.error().rfind("List databases failed: ", 0), 0u) << listing.error();
}

// What libmongoc logs, as the program's mask is handed it, while this lives.
class DriverLines {
 public:
  DriverLines() { setDriverLogMask(record); }
  ~DriverLines() { setDriverLogMask(nullptr); }
  DriverLines(const DriverLines&) = delete;
  DriverLines& operator=(const DriverLines&) = delete;

  static std::vector<std::string> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  static std::vector<std::string> record(std::span<const std::string_view> lines,
                                         std::string_view /*connectionString*/) {
    const std::lock_guard lock(mutex_);
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    return {lines.begin(), lines.end()};
  }

  static inline std::mutex mutex_;
  static inline std::vector<std::string> lines_;
};

// libmongoc lower-cases option names with tolower and compares them with strcasecmp or strcmp;
// under a Turkish locale every spelling still reads as under "C". A TLS option turns TLS on, so
// the listing fails against this plain server (its handshake goes unanswered); maxIdleTimeMS and
// gssapiServiceName are options the driver knows, so nothing says they are unsupported. (Under
// AddressSanitizer strcasecmp is ASCII's; this test program compares case-blind by the locale's
// rules all the same, as the C library does: tests/support/locale_case_folding.cpp.)
TEST_F(MongoClientTest, OptionNamesReadAsUnderCWhateverTheLocale) {
  struct Case {
    std::string option;
    bool tls;
  };
  const Case cases[] = {
      {"tlsInsecure=true", true},
      {"TLSINSECURE=true", true},
      {"tLsInSeCuRe=true", true},
      {"tlsAllowInvalidCertificates=true", true},
      {"tlsAllowInvalidHostnames=true", true},
      {"maxIdleTimeMS=60000", false},
      {"GSSAPISERVICENAME=other", false},
  };
  const DriverLines logged;
  for (const char* locale : {testsupport::kTurkishUtf8Locale, testsupport::kTurkishLocale}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + " " + c.option);
      const testsupport::TurkishLocale turkish(locale);
      ASSERT_TRUE(turkish.entered()) << turkish.missing();
      DriverLines::take();
      // A TLS handshake with this plain server never completes, so those rows end at a short
      // time-out; a plain connection is given all the time a busy machine may take.
      const std::string timeoutMs = c.tls ? "200" : "60000";
      const std::shared_ptr<MongoClient> client =
          connect("mongodb://127.0.0.1:" + std::to_string(server_.port()) +
                  "/?authSource=admin&serverSelectionTimeoutMS=" + timeoutMs +
                  "&connectTimeoutMS=" + timeoutMs + "&" + c.option);
      ASSERT_TRUE(client);
      const auto& listing = settled(client->listDatabaseNames());
      EXPECT_EQ(listing.isRejected(), c.tls)
          << (listing.isRejected() ? listing.error() : listing.value());
      client->close();
      for (const std::string& line : DriverLines::take())
        EXPECT_EQ(line.find("Unsupported URI option"), std::string::npos) << line;
      // The program's own texts keep the user's locale.
      EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), locale);
    }
  }
}

TEST_F(MongoClientTest, ListsDatabasesAndCollectionsAsJsonArraysInTheServersOrder) {
  server_.createCollection("shop", "orders");
  server_.createCollection("shop", "customers");
  server_.createCollection("Zürich", "äpfel");
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);

  const auto& databases = settled(client->listDatabaseNames());
  ASSERT_TRUE(databases.isFulfilled()) << databases.error();
  const auto names = nlohmann::json::parse(databases.value());
  EXPECT_NE(std::find(names.begin(), names.end(), "shop"), names.end()) << databases.value();
  EXPECT_NE(std::find(names.begin(), names.end(), "Zürich"), names.end()) << databases.value();

  const auto& collections = settled(client->database("shop").listCollectionNames());
  ASSERT_TRUE(collections.isFulfilled()) << collections.error();
  EXPECT_EQ(collections.value(), R"(["customers","orders"])");  // as this server orders them
  const auto& empty = settled(client->database("nothing").listCollectionNames());
  ASSERT_TRUE(empty.isFulfilled()) << empty.error();
  EXPECT_EQ(empty.value(), "[]");
}

TEST_F(MongoClientTest, ServerFailuresBecomeMessageTexts) {
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  server_.insertJson("db", "c", R"({"a":1})");

  server_.failCommand("listDatabases", 13, "not authorized on admin");
  EXPECT_EQ(settled(client->listDatabaseNames()).error(),
            "List databases failed: not authorized on admin");
  server_.failCommand("listCollections", 13, "not authorized on db");
  EXPECT_EQ(settled(client->database("db").listCollectionNames()).error(),
            "List collections failed: not authorized on db");
  server_.failCommand("find", 2, "bad query");
  EXPECT_EQ(settled(client->database("db").collection("c").find("{}")).error(),
            "Find failed: bad query");
  server_.failCommand("update", 11000, "duplicate key");
  EXPECT_EQ(
      settled(client->database("db").collection("c").updateOne(R"({"a":1})", R"({"$set":{"b":2}})"))
          .error(),
      "duplicate key");
  server_.failCommand("delete", 13, "not authorized to delete");
  EXPECT_EQ(settled(client->database("db").collection("c").deleteOne(R"({"a":1})")).error(),
            "not authorized to delete");

  // Without an errmsg the driver still says something after the prefix.
  server_.clearFailures();
  server_.failCommand("find", 2, "");
  const auto& bare = settled(client->database("db").collection("c").find("{}"));
  ASSERT_TRUE(bare.isRejected());
  EXPECT_EQ(bare.error().rfind("Find failed: ", 0), 0u);
  EXPECT_GT(bare.error().size(), std::string("Find failed: ").size());
}

TEST_F(MongoClientTest, FindReadsEveryBatchInOrderAndReportsALaterBatchsFailureAsTheCursors) {
  for (int n = 0; n < 10; ++n) {
    server_.insertJson("db", "many", R"({"_id":)" + std::to_string(n) + "}");
  }
  server_.setBatchSize(3);
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const MongoCollection many = client->database("db").collection("many");

  const auto& all = settled(many.find("{}"));
  ASSERT_TRUE(all.isFulfilled()) << all.error();
  EXPECT_EQ(FindAnswer(all.value()).joined(),
            R"([{"_id":0},{"_id":1},{"_id":2},{"_id":3},{"_id":4},{"_id":5},{"_id":6},)"
            R"({"_id":7},{"_id":8},{"_id":9}])");
  // Where each document stands, as the writer wrote it: {"_id":N} at 1, 11, 21, ...; and its
  // BSON as the server sent it, 14 bytes each.
  ASSERT_TRUE(all.value().documents.has_value());
  ASSERT_EQ(all.value().documents->size(), 10u);
  for (std::int64_t n = 0; n < 10; ++n) {
    const DocumentSpan& span = (*all.value().documents)[static_cast<std::size_t>(n)];
    EXPECT_EQ(span, (DocumentSpan{1 + 10 * n, 10 + 10 * n, 0, 0, 14 * n, 14 * n + 14}));
    bson_t sent;
    ASSERT_TRUE(bson_init_static(
        &sent,
        reinterpret_cast<const std::uint8_t*>(all.value().bsonPieces.at(0).data()) + span.bsonBegin,
        static_cast<std::size_t>(span.bsonEnd - span.bsonBegin)));
    bson_iter_t id;
    ASSERT_TRUE(bson_iter_init_find(&id, &sent, "_id"));
    EXPECT_EQ(bson_iter_int32(&id), n);
  }
  EXPECT_EQ(server_.commandCount("getMore"), 3);
  EXPECT_EQ(server_.lastCommandJson("find").find("limit"), std::string::npos);
  EXPECT_EQ(server_.lastCommandJson("find").find("sort"), std::string::npos);

  server_.failCommand("getMore", 43, "cursor id not found");
  const auto& broken = settled(many.find("{}"));
  ASSERT_TRUE(broken.isRejected());
  EXPECT_EQ(broken.error(), "Cursor error: cursor id not found");
}

// A filter already read goes to the server as its bytes, without being read again.
TEST_F(MongoClientTest, FindTakesTheFilterAsBsonAndRefusesBytesThatAreNoDocument) {
  for (int n = 0; n < 4; ++n) {
    server_.insertJson("db", "some", R"({"_id":)" + std::to_string(n) + "}");
  }
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const MongoCollection some = client->database("db").collection("some");

  BsonDocument filter(BCON_NEW("_id", "{", "$gte", BCON_INT32(2), "}"));
  const auto& found = settled(some.find(bytesOf(*filter.get())));
  ASSERT_TRUE(found.isFulfilled()) << found.error();
  EXPECT_EQ(FindAnswer(found.value()).joined(), R"([{"_id":2},{"_id":3}])");

  const int finds = server_.commandCount("find");
  for (const std::string& bytes : {std::string(), std::string("\x05\0\0\0", 4)}) {
    const auto& refused = settled(some.find(BsonBytes{bytes}));
    ASSERT_TRUE(refused.isRejected());
    EXPECT_EQ(refused.error(), "Invalid filter: not a BSON document");
  }
  EXPECT_EQ(server_.commandCount("find"), finds);
}

TEST_F(MongoClientTest, ALongAnswerComesInPiecesWithEveryDocumentWholeInOne) {
  const std::string filler(1000, 'x');
  for (int n = 0; n < 3000; ++n) {
    server_.insertJson("db", "long",
                       R"({"_id":)" + std::to_string(n) + R"(,"f":")" + filler + "\"}");
  }
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const auto& found = settled(client->database("db").collection("long").find("{}"));
  ASSERT_TRUE(found.isFulfilled()) << found.error();
  const FindAnswer& answer = found.value();
  EXPECT_GE(answer.pieces.size(), 3u) << "about 3 MB in pieces of 1 MB";
  ASSERT_TRUE(answer.documents.has_value());
  ASSERT_EQ(answer.documents->size(), 3000u);
  for (std::size_t n = 0; n < answer.documents->size(); ++n) {
    const DocumentSpan& span = (*answer.documents)[n];
    const std::string& piece = answer.pieces.at(static_cast<std::size_t>(span.piece));
    ASSERT_EQ(piece.substr(static_cast<std::size_t>(span.begin),
                           static_cast<std::size_t>(span.end - span.begin)),
              R"({"_id":)" + std::to_string(n) + R"(,"f":")" + filler + "\"}");
    EXPECT_EQ(span.shownFields, 1);
  }
  const auto whole = nlohmann::json::parse(FindAnswer(answer).joined());
  EXPECT_EQ(whole.size(), 3000u);
}

struct BoundCase {
  const char* name;
  const char* coll;
  AnswerBound bound;
  std::size_t kept;
  bool cut;
  int kills;  // of a cursor still open on the server when reading stopped
};

// What an answer keeps, counted apart from the code that bounds it: its text, its BSON and the
// reasons of the documents it could not show.
std::int64_t keptBytesOf(const FindAnswer& answer) {
  std::size_t kept = 0;
  for (const std::string& piece : answer.pieces)
    kept += piece.size();
  for (const std::string& piece : answer.bsonPieces)
    kept += piece.size();
  for (const UnshownDocument& unshown : answer.unshown)
    kept += unshown.reason.size();
  return static_cast<std::int64_t>(kept);
}

// Documents {"_id":N} of 9 or 10 bytes of text and 14 of BSON: the answer of the first k keeps
// "[" + k documents with their commas + "]" and their BSON. A bound of either kind holds the
// answer whole up to exactly what it keeps; one byte or one document less cuts it, and the
// cursor is killed on the server. A document that cannot be shown keeps the reason it gives.
TEST_F(MongoClientTest, FindStopsAtTheFirstBoundItReachesAndSaysItCutTheAnswer) {
  for (int n = 0; n < 12; ++n) {
    server_.insertJson("db", "many", R"({"_id":)" + std::to_string(n) + "}");
  }
  server_.insertJson("db", "holed", R"({"_id":1})");
  bson_t* deep = bson_new();
  BSON_APPEND_INT32(deep, "_id", 2);
  testsupport::appendNestedDocuments(deep, 250);
  server_.insert("db", "holed", deep);
  bson_destroy(deep);
  server_.insertJson("db", "holed", R"({"_id":3})");
  server_.setBatchSize(5);
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const MongoCollection many = client->database("db").collection("many");
  const FindAnswer all = settled(many.find("{}")).value();
  // The brackets, the documents (9 bytes up to _id 9, then 10), the commas between them and
  // the BSON.
  const auto keptOfFirst = [](std::int64_t k) {
    const std::int64_t documents = k <= 10 ? 9 * k : 90 + 10 * (k - 10);
    return 2 + documents + std::max<std::int64_t>(0, k - 1) + 14 * k;
  };
  ASSERT_EQ(keptOfFirst(12), keptBytesOf(all));
  const std::int64_t reason =
      std::string(R"(Cannot show the document {"_id":2}: it is nested deeper than 200 levels)")
          .size();
  // "[{"_id":1}]" and its BSON, then the reason, then ",{"_id":3}" and its BSON.
  const std::int64_t keptOfHoled = 11 + 14 + reason + 10 + 14;
  const BoundCase cases[] = {
      {"documents: exactly all", "many", {12, 1 << 20}, 12, false, 0},
      {"documents: one fewer", "many", {11, 1 << 20}, 11, true, 0},
      {"documents: none", "many", {0, 1 << 20}, 0, true, 1},
      {"bytes: exactly all", "many", {1000, keptOfFirst(12)}, 12, false, 0},
      {"bytes: one fewer", "many", {1000, keptOfFirst(12) - 1}, 11, true, 0},
      {"bytes: exactly eleven", "many", {1000, keptOfFirst(11)}, 11, true, 0},
      {"bytes: one document's text but not its BSON",
       "many",
       {1000, keptOfFirst(1) - 1},
       0,
       true,
       1},
      {"bytes: not even one", "many", {1000, 5}, 0, true, 1},
      {"both: documents first", "many", {5, keptOfFirst(11)}, 5, true, 1},
      {"unshown: exactly all", "holed", {1000, keptOfHoled}, 3, false, 0},
      {"unshown: one fewer", "holed", {1000, keptOfHoled - 1}, 2, true, 0},
      {"unshown: not its reason", "holed", {1000, 11 + 14 + reason - 1}, 1, true, 0},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int killed = server_.commandCount("killCursors");
    const auto& found = settled(client->database("db").collection(c.coll).find("{}", c.bound));
    ASSERT_TRUE(found.isFulfilled()) << found.error();
    const FindAnswer& answer = found.value();
    EXPECT_EQ(answer.cut, c.cut);
    ASSERT_TRUE(answer.documents.has_value());
    EXPECT_EQ(answer.documents->size(), c.kept);
    EXPECT_LE(keptBytesOf(answer), c.bound.keptBytes);
    EXPECT_EQ(nlohmann::json::parse(FindAnswer(answer).joined()).size(),
              c.kept - answer.unshown.size());
    // Only a cut leaves an open cursor behind on the server; the client kills it.
    EXPECT_EQ(server_.commandCount("killCursors") - killed, c.kills);
  }
  EXPECT_EQ(kAnswerBound.documents, 100000);
  EXPECT_EQ(kAnswerBound.keptBytes, 512 * 1024 * 1024);
  // The web build keeps an answer's text alone, read whole from one reply: half as many bytes.
  EXPECT_EQ(kCompanionAnswerBound.documents, 100000);
  EXPECT_EQ(kCompanionAnswerBound.keptBytes, 256 * 1024 * 1024);
}

TEST_F(MongoClientTest, FindTakesATextThatIsNotOneJsonObjectAsTheEmptyFilter) {
  server_.insertJson("db", "c", R"({"_id":1,"k":"a"})");
  server_.insertJson("db", "c", R"({"_id":2,"k":"b"})");
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const MongoCollection c = client->database("db").collection("c");
  for (const std::string filter :
       {"", "not json", "[1]", R"({"k":"a"} x)", R"({"k":"a"}{})", R"({"_id":{"$oid":"zz"}})"}) {
    const auto& found = settled(c.find(filter));
    ASSERT_TRUE(found.isFulfilled()) << filter << ": " << found.error();
    EXPECT_EQ(FindAnswer(found.value()).joined(), R"([{"_id":1,"k":"a"},{"_id":2,"k":"b"}])")
        << filter;
  }
  EXPECT_EQ(settled(c.find(R"( {"k":"b"} )")).value().pieces.back(), R"([{"_id":2,"k":"b"}])");
  EXPECT_EQ(settled(c.find(R"({"k":"none"})")).value().pieces.back(), "[]");
  EXPECT_EQ(settled(c.find(R"({"k":"none"})")).value().documents->size(), 0u);
}

TEST_F(MongoClientTest, UpdateAndDeleteChangeOneDocumentAndAnswerTheirCounts) {
  server_.insertJson("db", "c", R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"},"n":1})");
  server_.insertJson("db", "c", R"({"_id":2,"n":1})");
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const MongoCollection c = client->database("db").collection("c");
  const std::string byOid = R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"}})";

  EXPECT_EQ(settled(c.updateOne(byOid, R"({"$set":{"n":5}})")).value(), 1);
  EXPECT_EQ(settled(c.updateOne(byOid, R"({"$set":{"n":5}})")).value(), 0);  // already so
  EXPECT_EQ(settled(c.updateOne(R"({"_id":99})", R"({"$set":{"n":5}})")).value(), 0);
  EXPECT_EQ(server_.count("db", "c"), 2u);  // no upsert

  EXPECT_EQ(settled(c.deleteOne(R"({"n":1})")).value(), 1);
  EXPECT_EQ(settled(c.deleteOne(R"({"_id":99})")).value(), 0);
  EXPECT_EQ(server_.documentsJson("db", "c").size(), 1u);
  EXPECT_NE(server_.documentsJson("db", "c")[0].find("65a1b2c3d4e5f60718293a4b"),
            std::string::npos);
}

TEST_F(MongoClientTest, WritesRefuseTextsTheyCannotReadBeforeAnythingIsSent) {
  server_.insertJson("db", "c", R"({"_id":1})");
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const MongoCollection c = client->database("db").collection("c");

  struct Case {
    std::string filter, update, messageStart;
  };
  const std::vector<Case> cases = {
      {"not json", R"({"$set":{"a":1}})", "Invalid filter JSON: "},
      {R"({"_id":1} x)", R"({"$set":{"a":1}})", "Invalid filter JSON: "},
      {R"({"_id":{"$oid":"zz"}})", R"({"$set":{"a":1}})", "Invalid filter JSON: "},
      {R"({"_id":1})", "{", "Invalid update JSON: "},
      {R"({"_id":1})", "[]", "Invalid update JSON: "},
      {R"({"_id":1})", "{}", "the update document is empt"},
      {R"({"_id":1})", R"({"a":1})", "Invalid key 'a'"},
  };
  for (const Case& k : cases) {
    const auto& updated = settled(c.updateOne(k.filter, k.update));
    ASSERT_TRUE(updated.isRejected()) << k.filter << " " << k.update;
    EXPECT_EQ(updated.error().rfind(k.messageStart, 0), 0u) << updated.error();
    EXPECT_GT(updated.error().size(), k.messageStart.size());
  }
  const auto& deleted = settled(c.deleteOne("{"));
  ASSERT_TRUE(deleted.isRejected());
  EXPECT_EQ(deleted.error().rfind("Invalid filter JSON: ", 0), 0u) << deleted.error();
  EXPECT_EQ(server_.commandCount("update"), 0);
  EXPECT_EQ(server_.commandCount("delete"), 0);
}

// The bytes of {`name`: `value`}, after {"_id": 1} when `id` says so.
enum class WithId { kNo, kYes };
BsonBytes documentWith(WithId id, const char* name, const bson_t& value) {
  BsonDocument document(bson_new());
  if (id == WithId::kYes) bson_append_int32(document.get(), "_id", -1, 1);
  bson_append_document(document.get(), name, -1, &value);
  return bytesOf(*document.get());
}

// The update's bytes are the stored document's where the user changed nothing: the names a
// server stored reach it again, those that libmongoc's own check refuses too. What is no
// operator update at all is still refused before anything is sent.
TEST_F(MongoClientTest, AnUpdateGivenAsBytesIsSentAsItIsOrRefusedBeforeSending) {
  server_.insertJson("db", "c", R"({"_id":1})");
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const MongoCollection c = client->database("db").collection("c");
  BsonDocument filter(bson_new());
  bson_append_int32(filter.get(), "_id", -1, 1);
  const BsonBytes byId = bytesOf(*filter.get());

  BsonDocument names(bson_new());
  bson_append_int32(names.get(), "k\xff", -1, 1);
  bson_append_int32(names.get(), "", -1, 2);
  bson_append_int32(names.get(), "k\xC0\x80", -1, 3);
  BsonDocument member(bson_new());
  bson_append_document(member.get(), "m", -1, names.get());
  const BsonBytes set = documentWith(WithId::kNo, "$set", *member.get());
  const auto& updated = settled(c.updateOne(byId, set));
  ASSERT_TRUE(updated.isFulfilled()) << updated.error();
  EXPECT_EQ(updated.value(), 1);
  EXPECT_EQ(server_.documentsBson("db", "c"),
            std::vector<std::string>{documentWith(WithId::kYes, "m", *names.get()).bytes});

  // A type that BSON does not know, of "$set" and of the first name inside "m".
  std::string corrupt = set.bytes;
  corrupt[4] = '\x20';
  std::string corruptInside = set.bytes;
  corruptInside[21] = '\x20';
  struct Case {
    BsonBytes update;
    std::string error;
  };
  const Case cases[] = {
      {documentWith(WithId::kNo, "a", *names.get()),
       R"(Invalid update: its member "a" is not an update operator)"},
      {{corrupt}, "Invalid update: not a BSON document"},
      {{corruptInside}, "Invalid update: not a BSON document"},
  };
  for (const Case& k : cases) {
    const auto& refused = settled(c.updateOne(byId, k.update));
    ASSERT_TRUE(refused.isRejected());
    EXPECT_EQ(refused.error(), k.error);
  }
  EXPECT_EQ(server_.commandCount("update"), 1);
}

TEST_F(MongoClientTest, HandlesOfAClosedClientFailAsInvalidHandles) {
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const MongoDatabase takenBefore = client->database("db");
  const MongoCollection collectionBefore = takenBefore.collection("c");
  client->close();
  EXPECT_FALSE(client->isOpen());

  EXPECT_EQ(settled(client->listDatabaseNames()).error(), "Invalid client handle");
  EXPECT_EQ(settled(takenBefore.listCollectionNames()).error(), "Invalid database handle");
  EXPECT_EQ(settled(client->database("db").listCollectionNames()).error(),
            "Invalid database handle");
  for (const MongoCollection& c : {collectionBefore, client->database("db").collection("c")}) {
    EXPECT_EQ(settled(c.find("{}")).error(), "Invalid collection handle");
    EXPECT_EQ(settled(c.updateOne(R"({"a":1})", R"({"$set":{"a":2}})")).error(),
              "Invalid collection handle");
    EXPECT_EQ(settled(c.deleteOne(R"({"a":1})")).error(), "Invalid collection handle");
  }
  EXPECT_EQ(settled(MongoCollection().find("{}")).error(), "Invalid collection handle");
  EXPECT_EQ(settled(MongoDatabase().listCollectionNames()).error(), "Invalid database handle");
  EXPECT_EQ(settled(client->database(std::string("d\0b", 3)).collection("c").find("{}")).error(),
            "Invalid collection handle");
}

TEST_F(MongoClientTest, ResultsSettleOnlyThroughTheMainThreadsCompletions) {
  const std::shared_ptr<MongoClient> client = connect(server_.uri());
  ASSERT_TRUE(client);
  const auto listing = client->listDatabaseNames();
  // Once the worker has posted its answer, nothing settles until the main thread takes
  // completions in.
  ASSERT_TRUE(testsupport::comesTrueWithin(std::chrono::minutes(1),
                                           [] { return !runtime::completions().empty(); }));
  EXPECT_FALSE(listing.isSettled());
  runtime::waitInPlace(listing);
  EXPECT_TRUE(listing.isFulfilled());
  // Handles answer at once, even for a closed client.
  client->close();
  EXPECT_FALSE(settled(MongoCollection().find("{}")).isFulfilled());
}

TEST_F(MongoClientTest, DroppingTheLastReferenceReleasesTheThreadAndTheSockets) {
  // The worker of an earlier test's client may still be ending: the count starts once it has.
  ASSERT_TRUE(waitForClientsToEnd(std::chrono::minutes(1)));
  ASSERT_TRUE(testsupport::comesTrueWithin(std::chrono::minutes(1), [] {
    return testsupport::threadsNamed(kMongoWorkerThreadName) == 0;
  }));
  const int threadsBefore = 0;
  {
    std::shared_ptr<MongoClient> client = connect(server_.uri());
    ASSERT_TRUE(client);
    ASSERT_TRUE(settled(client->listDatabaseNames()).isFulfilled());
    EXPECT_EQ(testsupport::threadsNamed(kMongoWorkerThreadName), threadsBefore + 1);
    EXPECT_GE(testsupport::socketsConnectedToPort(server_.port()), 1);
    // A result still pending when its client goes fails rather than hanging its waiter.
    const auto late = client->database("db").collection("c").find("{}");
    client.reset();
    runtime::waitInPlace(late);
  }
  // The thread ends the client on its own, once the server has answered its goodbye.
  EXPECT_TRUE(waitForClientsToEnd(std::chrono::minutes(1)));
  EXPECT_TRUE(testsupport::comesTrueWithin(std::chrono::minutes(1), [&] {
    return testsupport::threadsNamed(kMongoWorkerThreadName) == threadsBefore;
  }));
  EXPECT_EQ(testsupport::socketsConnectedToPort(server_.port()), 0);
}

// Closing a client, or dropping its last reference, never waits for its server: the worker ends
// the client off the calling thread, telling the server goodbye (ending the sessions the driver
// pooled) for as long as that takes. What the driver logs meanwhile is dropped: it is about a
// connection the user has left, and would read as the next one's.
TEST_F(MongoClientTest, EndingAClientNeverWaitsForItsServer) {
  const DriverLines logged;
  const int workersBefore = testsupport::threadsNamed(kMongoWorkerThreadName);
  auto slow = std::make_unique<WireServer>();
  // The server answers no goodbye until it goes; should an ending wait for that answer, the
  // server answers after a minute, and the check below says so.
  slow->holdReplies("endSessions");
  enum class Ending { kClose, kDropTheLastReference };
  for (const Ending ending : {Ending::kClose, Ending::kDropTheLastReference}) {
    std::shared_ptr<MongoClient> client = connect(slow->uri());
    ASSERT_TRUE(client);
    ASSERT_TRUE(settled(client->listDatabaseNames()).isFulfilled());  // its session is pooled
    const MongoCollection orders = client->database("shop").collection("orders");
    std::atomic<bool> ended = false;
    std::atomic<bool> answered = false;
    std::thread safetyNet([&] {
      if (testsupport::comesTrueWithin(std::chrono::minutes(1), [&] { return ended.load(); }))
        return;
      answered = true;
      slow->releaseReplies("endSessions");
    });
    if (ending == Ending::kClose) {
      client->close();
    } else {
      client.reset();
    }
    ended = true;
    safetyNet.join();
    EXPECT_FALSE(answered) << "the ending waited for the server's answer to its goodbye";
    EXPECT_EQ(settled(orders.find("{}")).error(), "Invalid collection handle");
  }
  // Both still wait for the server to answer their goodbyes.
  EXPECT_TRUE(testsupport::comesTrueWithin(std::chrono::minutes(1),
                                           [&] { return slow->heldCount("endSessions") == 2; }));
  EXPECT_FALSE(waitForClientsToEnd(std::chrono::milliseconds(100)));
  EXPECT_EQ(testsupport::threadsNamed(kMongoWorkerThreadName), workersBefore + 2);

  // The server goes: the goodbyes end, and so do the clients, their threads and sockets.
  const std::uint16_t port = slow->port();
  slow.reset();
  EXPECT_TRUE(waitForClientsToEnd(std::chrono::minutes(1)));
  EXPECT_TRUE(testsupport::comesTrueWithin(std::chrono::minutes(1), [&] {
    return testsupport::threadsNamed(kMongoWorkerThreadName) == workersBefore;
  }));
  EXPECT_EQ(testsupport::socketsConnectedToPort(port), 0);
  for (const std::string& line : DriverLines::take())
    EXPECT_EQ(line.find("endSessions"), std::string::npos) << line;
}

TEST_F(MongoClientTest, AFailedConnectLeavesNoThreadBehind) {
  const int threadsBefore = testsupport::threadsNamed(kMongoWorkerThreadName);
  ASSERT_TRUE(settled(MongoClient::connect("nonsense")).isRejected());
  runtime::resetRunLoop();
  EXPECT_TRUE(testsupport::comesTrueWithin(std::chrono::minutes(1), [&] {
    return testsupport::threadsNamed(kMongoWorkerThreadName) == threadsBefore;
  }));
}

}  // namespace
}  // namespace zanfo::platform

#include "nested_bson.h"
#include "service_fixture.h"

namespace zanfo::services {
namespace {

using Json = nlohmann::ordered_json;

// The answer's JSON text: its pieces joined.
std::string textOf(platform::FindAnswer answer) {
  return std::move(answer).joined();
}

// The text of an answer that holds no documents: one piece, with nothing located in it.
std::string errorTextOf(platform::FindAnswer answer) {
  EXPECT_FALSE(answer.documents.has_value());
  EXPECT_TRUE(answer.bsonPieces.empty());
  EXPECT_EQ(answer.pieces.size(), 1u);
  return textOf(std::move(answer));
}

class MongoFindTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    server_.insertJson("shop", "items", R"({"_id":1,"name":"pen","qty":3})");
    server_.insertJson("shop", "items", R"({"_id":2,"name":"ink","qty":0})");
  }
};

// Each document stands in the answer's text where its span says, beside its BSON as the server
// stores it.
TEST_F(MongoFindTest, AnswersTheMatchingDocumentsAsOneCompactJsonArray) {
  connectToServer();
  const std::string pen = R"({"_id":1,"name":"pen","qty":3})";
  const std::string ink = R"({"_id":2,"name":"ink","qty":0})";
  const std::vector<std::string> stored = server_.documentsBson("shop", "items");
  struct Case {
    const char* coll;
    std::optional<std::string> filter;
    std::vector<std::string> documents;
    std::vector<std::string> bson;
  };
  const std::vector<Case> cases = {
      {"items", std::nullopt, {pen, ink}, stored},
      {"items", R"({"qty":0})", {ink}, {stored[1]}},
      {"items", R"({"qty":99})", {}, {}},
      {"nothing", "{}", {}, {}},
      // A filter that is not exactly one JSON object matches everything.
      {"items", "", {pen, ink}, stored},
      {"items", "qty", {pen, ink}, stored},
      {"items", "[]", {pen, ink}, stored},
      {"items", R"({"qty":0} tail)", {pen, ink}, stored},
      {"items", "{\"qty\":", {pen, ink}, stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter.value_or("(absent)"));
    const platform::FindAnswer answer = mongoFind("shop", c.coll, c.filter);
    std::string expected = "[";
    for (const std::string& document : c.documents)
      expected += (expected.size() > 1 ? "," : "") + document;
    EXPECT_EQ(textOf(answer), expected + "]");
    EXPECT_FALSE(answer.cut);
    EXPECT_TRUE(answer.unshown.empty());
    ASSERT_TRUE(answer.documents.has_value());
    ASSERT_EQ(answer.documents->size(), c.documents.size());
    for (std::size_t i = 0; i < c.documents.size(); ++i) {
      const platform::DocumentSpan& span = (*answer.documents)[i];
      const auto piece = static_cast<std::size_t>(span.piece);
      EXPECT_EQ(answer.pieces.at(piece).substr(static_cast<std::size_t>(span.begin),
                                               static_cast<std::size_t>(span.end - span.begin)),
                c.documents[i]);
      EXPECT_EQ(answer.bsonPieces.at(piece).substr(
                    static_cast<std::size_t>(span.bsonBegin),
                    static_cast<std::size_t>(span.bsonEnd - span.bsonBegin)),
                c.bson[i]);
    }
  }
}

TEST_F(MongoFindTest, MongoDbTypesComeBackInTheirRelaxedExtendedJsonForms) {
  server_.insertJson("db", "types", R"({
    "_id": {"$oid": "65a1b2c3d4e5f60718293a4b"},
    "created": {"$date": {"$numberLong": "1700000000123"}},
    "old": {"$date": {"$numberLong": "-86400000"}},
    "big": {"$numberLong": "9007199254740993"},
    "small": {"$numberInt": "-7"},
    "price": {"$numberDouble": "2295.649"},
    "whole": {"$numberDouble": "10.0"},
    "amount": {"$numberDecimal": "12345.6789"},
    "blob": {"$binary": {"base64": "AAEC/w==", "subType": "00"}},
    "uuid": {"$binary": {"base64": "MDEyMzQ1Njc4OWFiY2RlZg==", "subType": "04"}},
    "matrix": [[1, 2], [], [["deep"]], [{"k": null}]],
    "text": "Grüße — 世界 🌍 \"quoted\"\nnext"
  })");
  connectToServer();
  const std::string expected =
      R"([{"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"},)"
      R"("created":{"$date":"2023-11-14T22:13:20.123Z"},)"
      R"("old":{"$date":{"$numberLong":"-86400000"}},)"
      R"("big":9007199254740993,"small":-7,"price":2295.649,"whole":10.0,)"
      R"("amount":{"$numberDecimal":"12345.6789"},)"
      R"("blob":{"$binary":{"base64":"AAEC/w==","subType":"00"}},)"
      R"("uuid":{"$binary":{"base64":"MDEyMzQ1Njc4OWFiY2RlZg==","subType":"04"}},)"
      R"("matrix":[[1,2],[],[["deep"]],[{"k":null}]],)"
      R"("text":"Grüße — 世界 🌍 \"quoted\"\nnext"}])";
  EXPECT_EQ(textOf(mongoFind("db", "types", "{}")), expected);
  // The identifier as the answer writes it selects the document.
  EXPECT_EQ(textOf(mongoFind("db", "types", R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"}})")),
            expected);
  EXPECT_EQ(textOf(mongoFind("db", "types", R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4c"}})")),
            "[]");
}

TEST_F(MongoFindTest, WithoutAClientAnswersNotConnected) {
  EXPECT_EQ(errorTextOf(mongoFind("shop", "items", "{}")), R"({"error":"not connected"})");
  EXPECT_EQ(server_.commandCount("find"), 0);
}

TEST_F(MongoFindTest, FailuresBecomeErrorAnswers) {
  useClientFor(uriOfPort(closedPort()));
  const Json notListening = Json::parse(errorTextOf(mongoFind("shop", "items", "{}")));
  EXPECT_EQ(notListening["error"].get<std::string>().rfind("Find failed: ", 0), 0u) << notListening;

  useClientFor("mongodb://user:secret@127.0.0.1:" + std::to_string(server_.port()) +
               "/?serverSelectionTimeoutMS=2000");
  const Json refused = Json::parse(errorTextOf(mongoFind("shop", "items", "{}")));
  EXPECT_EQ(refused["error"].get<std::string>().rfind("Find failed: ", 0), 0u) << refused;
  EXPECT_NE(refused["error"].get<std::string>().find("uthentication"), std::string::npos);

  connectToServer();
  server_.failCommand("find", 2, "bad query", 1);
  EXPECT_EQ(errorTextOf(mongoFind("shop", "items", "{}")), R"({"error":"Find failed: bad query"})");
  server_.failCommand("find", 2, "", 1);
  const Json bare = Json::parse(errorTextOf(mongoFind("shop", "items", "{}")));
  EXPECT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare["error"].get<std::string>().rfind("Find failed: ", 0), 0u);
  EXPECT_FALSE(lastStatus().shown);  // find never writes the status line
}

TEST_F(MongoFindTest, AnyMessageGivesAnErrorAnswerThatReadsBackAsThatMessage) {
  connectToServer();
  const std::string message = "a\\b\"c\nline\ttab\x01 end";
  server_.failCommand("find", 2, message, 1);
  const std::string answer = errorTextOf(mongoFind("shop", "items", "{}"));
  EXPECT_EQ(answer, R"({"error":"Find failed: a\\b\"c\nline\ttab\u0001 end"})");
  EXPECT_EQ(Json::parse(answer)["error"], "Find failed: " + message);
}

// A document the writer refuses keeps its place, named and with why; the others are answered.
TEST_F(MongoFindTest, ADocumentTheWriterRefusesIsNamedInItsPlaceBesideTheOthers) {
  server_.insertJson("shop", "deep", R"({"_id":1})");
  // Deeper than libbson's own JSON reader goes, so built as BSON.
  bson_t* deep = bson_new();
  bson_oid_t oid;
  bson_oid_init_from_string(&oid, "65a1b2c3d4e5f60718293a4b");
  bson_append_oid(deep, "_id", -1, &oid);
  testsupport::appendNestedDocuments(deep, 250);
  server_.insert("shop", "deep", deep);
  bson_destroy(deep);
  server_.insertJson("shop", "deep", R"({"_id":3})");
  connectToServer();
  const platform::FindAnswer answer = mongoFind("shop", "deep", "{}");
  EXPECT_EQ(textOf(answer), R"([{"_id":1},{"_id":3}])");
  ASSERT_TRUE(answer.documents);
  EXPECT_EQ(answer.documents->size(), 3u);
  ASSERT_EQ(answer.unshown.size(), 1u);
  EXPECT_EQ(answer.unshown[0],
            (platform::UnshownDocument{
                1, R"(Cannot show the document {"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"}}: )"
                   "it is nested deeper than 200 levels"}));
  EXPECT_EQ(textOf(mongoFind("shop", "deep", R"({"_id":3})")), R"([{"_id":3}])");
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(MongoFindTest, AClosedClientAnswersInvalidCollectionHandle) {
  connectToServer();
  serviceState().mongoClient->close();
  EXPECT_EQ(errorTextOf(mongoFind("shop", "items", "{}")),
            R"({"error":"Invalid collection handle"})");
}

// Inserts documents {"_id": first .. first + count - 1} into db.coll.
void insertNumbered(testsupport::WireServer& server, const char* coll, std::int64_t first,
                    std::int64_t count) {
  for (std::int64_t n = first; n < first + count; ++n) {
    bson_t* document = bson_new();
    bson_append_int64(document, "_id", 3, n);
    server.insert("big", coll, document);
    bson_destroy(document);
  }
}

// A query reads at most platform::kAnswerBound documents: at the bound the answer is whole; one
// document past it, or against a cursor that never ends, it holds the first 100,000 and says it
// was cut, and a cursor still open on the server is killed.
TEST_F(MongoFindTest, AnAnswerHoldsAtMostItsBoundOfDocumentsAndSaysWhenItWasCut) {
  const std::int64_t bound = platform::kAnswerBound.documents;
  insertNumbered(server_, "exact", 0, bound);
  insertNumbered(server_, "over", 0, bound + 1);
  insertNumbered(server_, "endless", 0, 3);
  server_.serveEndlessly("big", "endless");
  server_.setBatchSize(10000);
  connectToServer();

  struct Case {
    const char* coll;
    bool cut;
    int kills;  // of a cursor still open on the server when reading stopped
  };
  for (const Case& c : {Case{"exact", false, 0}, Case{"over", true, 0}, Case{"endless", true, 1}}) {
    SCOPED_TRACE(c.coll);
    const int killed = server_.commandCount("killCursors");
    platform::FindAnswer answer = mongoFind("big", c.coll, "{}");
    EXPECT_EQ(answer.cut, c.cut);
    ASSERT_TRUE(answer.documents.has_value());
    EXPECT_EQ(static_cast<std::int64_t>(answer.documents->size()), bound);
    const Json documents = Json::parse(std::move(answer).joined());
    ASSERT_EQ(static_cast<std::int64_t>(documents.size()), bound);
    const std::int64_t last = c.coll == std::string("endless") ? (bound - 1) % 3 : bound - 1;
    EXPECT_EQ(documents.front()["_id"].dump(), R"({"$numberLong":"0"})");
    EXPECT_EQ(documents.back()["_id"].dump(), R"({"$numberLong":")" + std::to_string(last) + "\"}");
    EXPECT_EQ(server_.commandCount("killCursors") - killed, c.kills);
  }
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(MongoFindTest, TheWebBuildAsksNoMongoClient) {
  connectToServer();
  serviceState().isWeb = true;
  EXPECT_EQ(errorTextOf(mongoFind("shop", "items", "{}")),
            R"({"error":"Not connected to server"})");
  EXPECT_EQ(server_.commandCount("find"), 0);
}

}  // namespace
}  // namespace zanfo::services

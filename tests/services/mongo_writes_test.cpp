#include "service_fixture.h"

namespace zanfo::services {
namespace {

constexpr const char* kOid = R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"}})";
constexpr const char* kSetName = R"({"$set":{"name":"quill"}})";

// Whether `status` is `prefix` and a message of the driver's that does not start with it again.
bool saysOnce(const std::string& prefix, const std::string& status) {
  return status.starts_with(prefix) && status.size() > prefix.size() &&
         !status.substr(prefix.size()).starts_with(prefix);
}

class MongoWritesTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    server_.insertJson("shop", "items",
                       R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"},"name":"pen"})");
    server_.insertJson("shop", "items", R"({"_id":2,"name":"ink"})");
    server_.insertJson("shop", "items", R"({"_id":3,"name":"ink"})");
  }
  std::vector<std::string> documents() { return server_.documentsJson("shop", "items"); }
};

TEST_F(MongoWritesTest, UpdateOneChangesTheSelectedDocumentOnce) {
  connectToServer();
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, kSetName), 1);
  EXPECT_NE(documents()[0].find("quill"), std::string::npos);
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, kSetName), 0);  // nothing left to change
  EXPECT_EQ(mongoUpdateOne("shop", "items", R"({"_id":99})", kSetName), 0);
  EXPECT_EQ(server_.count("shop", "items"), 3u);  // no upsert
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(MongoWritesTest, DeleteOneRemovesOneOfTheMatchingDocuments) {
  connectToServer();
  EXPECT_EQ(mongoDeleteOne("shop", "items", R"({"name":"ink"})"), 1);
  EXPECT_EQ(server_.count("shop", "items"), 2u);
  EXPECT_EQ(mongoDeleteOne("shop", "items", kOid), 1);
  EXPECT_EQ(mongoDeleteOne("shop", "items", kOid), 0);
  EXPECT_EQ(server_.count("shop", "items"), 1u);
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(MongoWritesTest, CountsAreZeroOrOneWhateverTheServerStates) {
  connectToServer();
  for (const int stated : {2, 7, 1000000, -1, 0}) {
    SCOPED_TRACE(stated);
    server_.stateCount("update", stated);
    server_.stateCount("delete", stated);
    const std::int64_t expected = stated > 0 ? 1 : 0;
    EXPECT_EQ(mongoUpdateOne("shop", "items", R"({"_id":2})", R"({"$inc":{"n":1}})"), expected);
    EXPECT_EQ(mongoDeleteOne("shop", "items", R"({"_id":99})"), expected);
  }
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(MongoWritesTest, WithoutAClientNothingIsSentOrShown) {
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, kSetName), 0);
  EXPECT_EQ(mongoDeleteOne("shop", "items", kOid), 0);
  EXPECT_EQ(server_.commandCount("update") + server_.commandCount("delete"), 0);
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(MongoWritesTest, FiltersThatSelectNothingInParticularAreRefusedBeforeAnythingIsSent) {
  connectToServer();
  const auto before = documents();
  for (const char* filter : {"", "  ", "{}", " { } ", "not json", "[]", R"(["_id"])", "42",
                             R"({"_id":2} tail)", R"({"_id":2}{})", "{\"_id\":"}) {
    resetStatus();
    EXPECT_EQ(mongoUpdateOne("shop", "items", filter, kSetName), 0) << filter;
    EXPECT_EQ(statusText(), "Update failed: Invalid filter") << filter;
    EXPECT_TRUE(lastStatus().isError);
    resetStatus();
    EXPECT_EQ(mongoDeleteOne("shop", "items", filter), 0) << filter;
    EXPECT_EQ(statusText(), "Delete failed: Invalid filter") << filter;
    EXPECT_TRUE(lastStatus().isError);
  }
  EXPECT_EQ(server_.commandCount("update") + server_.commandCount("delete"), 0);
  EXPECT_EQ(documents(), before);
}

TEST_F(MongoWritesTest, UpdatesThatCannotBeReadOrAreEmptyAreRefusedBeforeAnythingIsSent) {
  connectToServer();
  const auto before = documents();
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, "{}"), 0);
  EXPECT_EQ(statusText(), "Update failed: the update document is empty");
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, "{\"$set\":"), 0);
  EXPECT_EQ(statusText().rfind("Update failed: Invalid update JSON: ", 0), 0u) << statusText();
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, R"({"name":"replacement"})"), 0);
  EXPECT_EQ(statusText().rfind("Update failed: Invalid key 'name'", 0), 0u) << statusText();
  // Extended JSON that does not read as its type.
  EXPECT_EQ(mongoUpdateOne("shop", "items", R"({"_id":{"$oid":"xyz"}})", kSetName), 0);
  EXPECT_EQ(statusText().rfind("Update failed: Invalid filter JSON: ", 0), 0u) << statusText();
  EXPECT_EQ(mongoDeleteOne("shop", "items", R"({"_id":{"$oid":"xyz"}})"), 0);
  EXPECT_EQ(statusText().rfind("Delete failed: Invalid filter JSON: ", 0), 0u) << statusText();
  EXPECT_TRUE(lastStatus().isError);
  EXPECT_EQ(server_.commandCount("update") + server_.commandCount("delete"), 0);
  EXPECT_EQ(documents(), before);
}

TEST_F(MongoWritesTest, ServerFailuresShowInTheStatusLineAndAnswerZero) {
  connectToServer();
  server_.failCommand("update", 11000, "duplicate key", 1);
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, kSetName), 0);
  EXPECT_EQ(statusText(), "Update failed: duplicate key");
  EXPECT_TRUE(lastStatus().isError);
  server_.failCommand("delete", 13, "not authorized", 1);
  EXPECT_EQ(mongoDeleteOne("shop", "items", kOid), 0);
  EXPECT_EQ(statusText(), "Delete failed: not authorized");

  // Without the server's words the driver still says something after the prefix.
  server_.failCommand("update", 2, "", 1);
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, kSetName), 0);
  EXPECT_TRUE(saysOnce("Update failed: ", statusText())) << statusText();
  server_.failCommand("delete", 2, "", 1);
  EXPECT_EQ(mongoDeleteOne("shop", "items", kOid), 0);
  EXPECT_TRUE(saysOnce("Delete failed: ", statusText())) << statusText();
}

TEST_F(MongoWritesTest, UnreachableOrRefusingServersShowTheirFailure) {
  useClientFor(uriOfPort(closedPort()));
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, kSetName), 0);
  EXPECT_TRUE(saysOnce("Update failed: ", statusText())) << statusText();
  EXPECT_EQ(mongoDeleteOne("shop", "items", kOid), 0);
  EXPECT_TRUE(saysOnce("Delete failed: ", statusText())) << statusText();

  useClientFor("mongodb://user:secret@127.0.0.1:" + std::to_string(server_.port()) +
               "/?serverSelectionTimeoutMS=2000");
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, kSetName), 0);
  EXPECT_NE(statusText().find("uthentication"), std::string::npos) << statusText();
  EXPECT_EQ(mongoDeleteOne("shop", "items", kOid), 0);
  EXPECT_NE(statusText().find("uthentication"), std::string::npos) << statusText();
  EXPECT_EQ(server_.count("shop", "items"), 3u);
}

TEST_F(MongoWritesTest, AClosedClientFailsAsAnInvalidCollectionHandle) {
  connectToServer();
  serviceState().mongoClient->close();
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, kSetName), 0);
  EXPECT_EQ(statusText(), "Update failed: Invalid collection handle");
  EXPECT_EQ(mongoDeleteOne("shop", "items", kOid), 0);
  EXPECT_EQ(statusText(), "Delete failed: Invalid collection handle");
}

TEST_F(MongoWritesTest, TheWebBuildAsksNoMongoClient) {
  connectToServer();
  serviceState().isWeb = true;
  EXPECT_EQ(mongoUpdateOne("shop", "items", kOid, kSetName), 0);
  EXPECT_EQ(mongoDeleteOne("shop", "items", kOid), 0);
  EXPECT_EQ(server_.commandCount("update") + server_.commandCount("delete"), 0);
  EXPECT_FALSE(lastStatus().shown);
}

}  // namespace
}  // namespace zanfo::services

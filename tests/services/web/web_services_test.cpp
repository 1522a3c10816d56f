#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/mongo_service.h"
#include "web_link_fixture.h"

namespace zanfo::services {
namespace {

using Json = nlohmann::ordered_json;
using testsupport::dataReply;

// A find's answer through the companion is its one text, with no document located in it: the
// result list reads it (and holds it to its bound) as a text from elsewhere.
std::string textOf(platform::FindAnswer answer) {
  EXPECT_FALSE(answer.documents.has_value());
  EXPECT_TRUE(answer.bsonPieces.empty());
  EXPECT_FALSE(answer.cut);
  EXPECT_EQ(answer.pieces.size(), 1u);
  return answer.pieces.empty() ? "" : answer.pieces.front();
}

// Each service function sends its one request and waits in place for the reply, which the
// companion server on its own thread sends back.
class WebServicesTest : public WebLinkTest {
 protected:
  void SetUp() override {
    WebLinkTest::SetUp();
    openLink();
  }

  Json lastRequest() const {
    const auto requests = server_->requests();
    return requests.empty() ? Json() : requests.back();
  }

  // Closes the link and waits until the client has seen it close.
  void dropLink() {
    server_->closeAll();
    ASSERT_TRUE(pumpUntil([] { return !serverLink().serverConnected; }));
  }
};

TEST_F(WebServicesTest, ConnectSendsTheUriAndKeepsItOnAnyReply) {
  for (const Json& data : {Json(true), Json(nullptr), Json("ok"), Json::object()}) {
    server_->replyData("connect", data);
    EXPECT_TRUE(mongoConnect("mongodb://user:secret@db.example:27017/")) << data;
    EXPECT_EQ(serviceState().lastConnectError, "");
    EXPECT_EQ(serviceState().connectedUri, "mongodb://user:secret@db.example:27017/");
    EXPECT_EQ(serviceState().mongoClient, nullptr);
  }
  EXPECT_EQ(lastRequest()["action"], "connect");
  EXPECT_EQ(lastRequest()["params"], (Json{{"uri", "mongodb://user:secret@db.example:27017/"}}));
}

TEST_F(WebServicesTest, ConnectFailureKeepsTheMessageAndTheEarlierUri) {
  ASSERT_TRUE(mongoConnect("mongodb://a"));
  server_->replyError("connect", "Authentication failed");
  EXPECT_FALSE(mongoConnect("mongodb://b"));
  EXPECT_EQ(serviceState().lastConnectError, "Authentication failed");
  EXPECT_EQ(serviceState().connectedUri, "mongodb://a");

  dropLink();
  EXPECT_FALSE(mongoConnect("mongodb://c"));
  EXPECT_EQ(serviceState().lastConnectError, "Not connected to server");
}

TEST_F(WebServicesTest, FindWaitingInPlaceGetsTheServersDocuments) {
  const std::string found = textOf(mongoFind("shop", "orders", R"({"status":"new"})"));
  EXPECT_EQ(found, R"([{"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"},"name":"Ada"}])");
  Json params = Json::object();
  params["dbName"] = "shop";
  params["collName"] = "orders";
  params["filter"] = R"({"status":"new"})";
  EXPECT_EQ(lastRequest()["params"], params);
  EXPECT_EQ(lastRequest()["params"].dump(), params.dump());  // member order too

  // A filter already read still goes to the companion, which reads JSON, as its text.
  mongoFind("shop", "orders", R"( {"status" : "new"} )", platform::BsonBytes{"not sent"});
  EXPECT_EQ(lastRequest()["params"]["filter"], R"( {"status" : "new"} )");
}

TEST_F(WebServicesTest, FindSendsABlankFilterAsTheEmptyFilter) {
  for (const std::optional<std::string>& blank :
       {std::optional<std::string>(""), std::optional<std::string>(" \t\n "),
        std::optional<std::string>()}) {
    mongoFind("shop", "orders", blank);
    EXPECT_EQ(lastRequest()["params"]["filter"], "{}");
  }
  mongoFind("shop", "orders", " {} ");
  EXPECT_EQ(lastRequest()["params"]["filter"], " {} ")
      << "a filter that is not blank goes as it is";
}

struct FindCase {
  const char* name;
  std::function<void(testsupport::CompanionServer&)> arrange;
  const char* answer;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const FindCase& c, std::ostream* out) {
  *out << c.name;
}

class WebFindTest : public WebServicesTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(WebFindTest, AnswersTextAsItIsOtherDataAsJsonAndFailuresAsErrors) {
  GetParam().arrange(*server_);
  EXPECT_EQ(textOf(mongoFind("db", "coll", std::nullopt)), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WebFindTest,
    ::testing::Values(
        FindCase{"TextUnchanged", [](auto& s) { s.replyData("find", "not json at all"); },
                 "not json at all"},
        FindCase{"EmptyArray", [](auto& s) { s.replyData("find", Json::array()); }, "[]"},
        FindCase{"ObjectAsJson",
                 [](auto& s) {
                   s.replyData("find", Json{{"n", 1}});
                 },
                 R"({"n":1})"},
        FindCase{"NoData",
                 [](auto& s) {
                   s.respond("find", [](const Json& r) {
                     return std::vector<std::string>{Json{{"id", r["id"]}}.dump()};
                   });
                 },
                 "null"},
        FindCase{"Error", [](auto& s) { s.replyError("find", R"(bad \ "filter")"); },
                 R"({"error":"bad \\ \"filter\""})"},
        FindCase{"EmptyErrorIsNoError", [](auto& s) { s.replyError("find", ""); }, "null"},
        FindCase{"UnknownAction", [](auto& s) { s.respond("find", nullptr); },
                 R"({"error":"Unknown action: find"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebServicesTest, FindWithoutALinkAnswersNotConnectedToServer) {
  dropLink();
  EXPECT_EQ(textOf(mongoFind("db", "coll", "{}")), R"({"error":"Not connected to server"})");
}

TEST_F(WebServicesTest, FindFailsWhenTheLinkClosesWhileItWaits) {
  server_->closeOn("find");
  EXPECT_EQ(textOf(mongoFind("db", "coll", "{}")), R"({"error":"Not connected to server"})");
  EXPECT_FALSE(serverLink().serverConnected);
}

// A reply longer than the link takes is not read: the link closes, and the find it answered
// fails with a message that says why.
TEST_F(WebServicesTest, AReplyLongerThanTheLinkTakesFailsTheFindAndSaysWhy) {
  constexpr std::int64_t kMegabyte = std::int64_t{1} << 20;
  // The bound in megabytes as every message writes a size.
  const std::pair<std::int64_t, const char*> bounds[] = {{kMegabyte, "1 MB"},
                                                         {kMegabyte * 3 / 2, "1.5 MB"}};
  for (const auto& [bound, text] : bounds) {
    SCOPED_TRACE(text);
    ServerLinkSettings settings = settingsFor(serverPage());
    settings.maxReplyBytes = bound;
    resetServerLink(settings);
    startServerLink([](bool) {});
    ASSERT_TRUE(pumpUntil([] { return serverLink().serverConnected; }));
    server_->replyData(
        "find", Json::array({Json{{"text", std::string(static_cast<std::size_t>(bound), 'x')}}}));
    EXPECT_EQ(textOf(mongoFind("db", "coll", "{}")),
              R"({"error":"the server's answer is too long (a message was larger than )" +
                  std::string(text) + R"(); narrow the filter"})");
    EXPECT_FALSE(serverLink().serverConnected);
  }
}

TEST_F(WebServicesTest, FindFailsWhenNoReplyComesInTime) {
  serverLink().settings.requestTimeoutMs = 150;
  server_->setSilent(true);
  EXPECT_EQ(textOf(mongoFind("db", "coll", "{}")), R"({"error":"Not connected to server"})");
  EXPECT_TRUE(serverLink().pendingRequests.empty());
  EXPECT_TRUE(serverLink().serverConnected);  // a silent server still has its link
}

TEST_F(WebServicesTest, UpdateSendsBothTextsAsTheyAreAndAnswersTheCount) {
  const std::string filter = R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"}})";
  const std::string update = R"({"$set":{"name":"Grace"}})";
  EXPECT_EQ(mongoUpdateOne("shop", "users", filter, update), 1);
  Json params = Json::object();
  params["dbName"] = "shop";
  params["collName"] = "users";
  params["filter"] = filter;
  params["update"] = update;
  EXPECT_EQ(lastRequest()["action"], "updateOne");
  EXPECT_EQ(lastRequest()["params"].dump(), params.dump());
}

TEST_F(WebServicesTest, DeleteSendsTheFilterAndAnswersTheCount) {
  const std::string filter = R"({"_id":{"$oid":"65a1b2c3d4e5f60718293a4b"}})";
  EXPECT_EQ(mongoDeleteOne("shop", "users", filter), 1);
  Json params = Json::object();
  params["dbName"] = "shop";
  params["collName"] = "users";
  params["filter"] = filter;
  EXPECT_EQ(lastRequest()["action"], "deleteOne");
  EXPECT_EQ(lastRequest()["params"].dump(), params.dump());
}

struct CountCase {
  const char* name;
  Json data;
  std::int64_t count;
};

void PrintTo(const CountCase& c, std::ostream* out) {
  *out << c.name;
}

class WebCountTest : public WebServicesTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(WebCountTest, UpdateAndDeleteAnswerOnlyANumber) {
  server_->replyData("updateOne", GetParam().data);
  server_->replyData("deleteOne", GetParam().data);
  EXPECT_EQ(mongoUpdateOne("d", "c", R"({"_id":1})", R"({"$set":{"a":1}})"), GetParam().count);
  EXPECT_EQ(mongoDeleteOne("d", "c", R"({"_id":1})"), GetParam().count);
  EXPECT_FALSE(lastStatus().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WebCountTest,
    ::testing::Values(CountCase{"One", 1, 1}, CountCase{"Zero", 0, 0},
                      CountCase{"WholeFloat", 1.0, 1}, CountCase{"Fraction", 0.5, 0},
                      CountCase{"Text", "1", 0}, CountCase{"Object", Json{{"n", 1}}, 0},
                      CountCase{"Null", nullptr, 0},
                      // One document at most, whatever the companion says.
                      CountCase{"Seven", 7, 1}, CountCase{"Huge", 18446744073709551615ull, 1},
                      CountCase{"HugeFloat", 1e300, 1}, CountCase{"Negative", -3, 0},
                      CountCase{"NegativeFloat", -1.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebServicesTest, WriteFailuresAnswerZeroAndShowNothing) {
  server_->replyError("updateOne", "not authorised");
  server_->replyError("deleteOne", "not authorised");
  EXPECT_EQ(mongoUpdateOne("d", "c", R"({"_id":1})", R"({"$set":{"a":1}})"), 0);
  EXPECT_EQ(mongoDeleteOne("d", "c", R"({"_id":1})"), 0);
  dropLink();
  EXPECT_EQ(mongoUpdateOne("d", "c", R"({"_id":1})", R"({"$set":{"a":1}})"), 0);
  EXPECT_EQ(mongoDeleteOne("d", "c", R"({"_id":1})"), 0);
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(WebServicesTest, WritesWithoutASelectiveFilterAreNeverSent) {
  for (const char* filter : {"", "{}", "not json", "[1]", R"({"_id":1} x)"}) {
    EXPECT_EQ(mongoUpdateOne("d", "c", filter, R"({"$set":{"a":1}})"), 0) << filter;
    EXPECT_EQ(mongoDeleteOne("d", "c", filter), 0) << filter;
  }
  EXPECT_TRUE(server_->requests().empty());
  EXPECT_EQ(serverLink().serverRequestCounter, 0);
}

struct ListCase {
  const char* name;
  Json data;
  Json names;
};

void PrintTo(const ListCase& c, std::ostream* out) {
  *out << c.name;
}

class WebListTest : public WebServicesTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(WebListTest, ListingsAnswerAnArrayOrAnArrayTextElseNothing) {
  server_->replyData("listDatabases", GetParam().data);
  server_->replyData("listCollections", GetParam().data);
  EXPECT_EQ(mongoListDatabases(), GetParam().names);
  EXPECT_EQ(mongoListCollections("shop"), GetParam().names);
  EXPECT_FALSE(lastStatus().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WebListTest,
    ::testing::Values(ListCase{"Array", Json::array({"b", "a"}), Json::array({"b", "a"})},
                      ListCase{"ArrayOfAnything", Json::array({1, nullptr, Json::object()}),
                               Json::array({1, nullptr, Json::object()})},
                      ListCase{"ArrayText", R"(["x","y"])", Json::array({"x", "y"})},
                      ListCase{"ObjectText", R"({"x":1})", Json::array()},
                      ListCase{"BadText", "[oops", Json::array()},
                      ListCase{"Object", Json{{"x", 1}}, Json::array()},
                      ListCase{"Number", 3, Json::array()},
                      ListCase{"Null", nullptr, Json::array()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebServicesTest, ListingsSendTheirParams) {
  EXPECT_EQ(mongoListDatabases(), Json::array({"admin", "shop"}));
  EXPECT_EQ(lastRequest()["action"], "listDatabases");
  EXPECT_EQ(lastRequest()["params"], Json::object());
  EXPECT_EQ(mongoListCollections("shop"), Json::array({"orders", "users"}));
  EXPECT_EQ(lastRequest()["action"], "listCollections");
  EXPECT_EQ(lastRequest()["params"], (Json{{"dbName", "shop"}}));
}

TEST_F(WebServicesTest, ListingFailuresAnswerEmptyAndShowNothing) {
  server_->replyError("listDatabases", "boom");
  server_->replyError("listCollections", "boom");
  EXPECT_EQ(mongoListDatabases(), Json::array());
  EXPECT_EQ(mongoListCollections("shop"), Json::array());
  // The explorer shows why under the database.
  EXPECT_EQ(serviceState().lastListingError, "boom");
  dropLink();
  EXPECT_EQ(mongoListDatabases(), Json::array());
  EXPECT_EQ(mongoListCollections("shop"), Json::array());
  EXPECT_EQ(serviceState().lastListingError, "Not connected to server");
  EXPECT_FALSE(lastStatus().shown);
}

TEST_F(WebServicesTest, AReplyForAnotherRequestDoesNotEndTheWait) {
  // The server first answers an id that is not pending, then repeats it, then answers.
  server_->respond("listDatabases", [](const Json& request) {
    const auto id = request["id"].get<std::int64_t>();
    return std::vector<std::string>{dataReply(id + 100, Json::array({"wrong"})), "garbage",
                                    dataReply(std::to_string(id), Json::array({"right"})),
                                    dataReply(id, Json::array({"repeat"}))};
  });
  EXPECT_EQ(mongoListDatabases(), Json::array({"right"}));
  EXPECT_EQ(mongoListDatabases(), Json::array({"right"}));
  EXPECT_TRUE(serverLink().pendingRequests.empty());
}

TEST_F(WebServicesTest, TheWebPathIgnoresTheDirectClientState) {
  EXPECT_EQ(serviceState().mongoClient, nullptr);
  EXPECT_EQ(mongoListDatabases(), Json::array({"admin", "shop"}));
  EXPECT_EQ(server_->requests().size(), 1u);
}

}  // namespace
}  // namespace zanfo::services

#include <gtest/gtest.h>

#include "web_link_fixture.h"

namespace zanfo::services {
namespace {

using Json = nlohmann::ordered_json;

// Requests held open by a silent server, so that each test feeds the replies itself.
class ServerMessagesTest : public WebLinkTest {
 protected:
  void SetUp() override {
    WebLinkTest::SetUp();
    server_->setSilent(true);
    openLink();
  }

  runtime::Pending<Json> send() { return serverRpc("listDatabases", Json::object()); }

  // Feeds a frame and runs what it queued.
  static void receive(const std::string& frame) {
    onServerSocketMessage(frame);
    runtime::runContinuations();
  }
};

TEST_F(ServerMessagesTest, FramesThatAreNotJsonObjectsChangeNothing) {
  const auto request = send();
  for (const char* frame : {"", "not json", "{", "{\"id\":1,", "[1,2]", "[{\"id\":1}]", "1",
                            "\"1\"", "null", "true", "\xff\xfe{}"}) {
    SCOPED_TRACE(frame);
    receive(frame);
    EXPECT_FALSE(request.isSettled());
  }
  EXPECT_EQ(serverLink().pendingRequests.size(), 1u);
  EXPECT_TRUE(serverLink().serverConnected);
  receive(R"({"id":1,"data":["after"]})");
  ASSERT_TRUE(request.isFulfilled());
  EXPECT_EQ(request.value(), Json::array({"after"}));
}

// A reply whose data is nested so that the whole frame has `levels` levels.
std::string replyNested(int levels) {
  const auto arrays = static_cast<std::size_t>(levels - 1);
  return R"({"id":1,"data":)" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
}

TEST_F(ServerMessagesTest, AReplyNestedBeyondTheLimitFailsItsRequestWithTheReason) {
  for (const int levels : {513, 20000, 2000000}) {
    SCOPED_TRACE(levels);
    const auto request = send();
    std::string frame = replyNested(levels);
    frame.replace(frame.find("\"id\":1"), 6,
                  "\"id\":" + std::to_string(serverLink().serverRequestCounter));
    receive(frame);
    ASSERT_TRUE(request.isRejected());
    EXPECT_EQ(request.error(), "the server's reply is nested deeper than 512 levels");
    EXPECT_TRUE(serverLink().pendingRequests.empty());
  }
  // At the limit the reply is taken as it is.
  const auto request = send();
  std::string frame = replyNested(512);
  frame.replace(frame.find("\"id\":1"), 6,
                "\"id\":" + std::to_string(serverLink().serverRequestCounter));
  receive(frame);
  ASSERT_TRUE(request.isFulfilled());
  std::size_t depth = 0;
  for (const Json* value = &request.value(); value->is_array() && !value->empty();
       value = &(*value)[0])
    ++depth;
  EXPECT_EQ(depth, 510u);
}

TEST_F(ServerMessagesTest, FramesWithANulByteOrAPushTooDeepChangeNothing) {
  const auto request = send();
  receive(std::string(R"({"id":1,"data":1})"
                      "\0"
                      R"({"id":1,"data":2})",
                      35));
  receive(R"({"type":"config","transient":true,"x":)" + std::string(600, '[') +
          std::string(600, ']') + "}");
  EXPECT_FALSE(request.isSettled());
  EXPECT_FALSE(data::webTransient());
}

struct ConfigCase {
  const char* frame;
  bool transientAfter;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const ConfigCase& c, std::ostream* out) {
  *out << c.frame;
}

class ConfigPushTest : public ServerMessagesTest,
                       public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigPushTest, OnlyATruthyTransientSwitchesStorageOffAndNoPushSettlesARequest) {
  const auto request = send();
  ASSERT_FALSE(data::webTransient());
  receive(GetParam().frame);
  EXPECT_EQ(data::webTransient(), GetParam().transientAfter);
  EXPECT_FALSE(request.isSettled());
  EXPECT_EQ(serverLink().pendingRequests.count(1), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, ConfigPushTest,
    ::testing::Values(ConfigCase{R"({"type":"config","transient":true})", true},
                      ConfigCase{R"({"type":"config","transient":false})", false},
                      ConfigCase{R"({"type":"config"})", false},
                      ConfigCase{R"({"type":"config","transient":null})", false},
                      ConfigCase{R"({"type":"config","transient":0})", false},
                      ConfigCase{R"({"type":"config","transient":""})", false},
                      ConfigCase{R"({"type":"config","transient":1})", true},
                      ConfigCase{R"({"type":"config","transient":"yes"})", true},
                      ConfigCase{R"({"type":"config","transient":{}})", true},
                      ConfigCase{R"({"type":"config","transient":true,"id":1,"data":5})", true},
                      ConfigCase{R"({"type":"config","id":1,"error":"x"})", false}));

TEST_F(ServerMessagesTest, APushFromTheServerReachesTheStore) {
  server_->pushConfig(false);
  server_->pushConfig(true);
  EXPECT_TRUE(pumpUntil([] { return data::webTransient(); }));
}

TEST_F(ServerMessagesTest, ATypeOtherThanConfigIsReadAsAReply) {
  const auto request = send();
  receive(R"({"type":"Config","id":1,"data":7})");
  ASSERT_TRUE(request.isFulfilled());
  EXPECT_EQ(request.value(), 7);
  EXPECT_FALSE(data::webTransient());
}

struct IdCase {
  const char* name;
  const char* id;  // the JSON of the reply's id
  bool settlesRequestOne;
};

void PrintTo(const IdCase& c, std::ostream* out) {
  *out << c.name;
}

class ReplyIdTest : public ServerMessagesTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(ReplyIdTest, AnIdIsMatchedByItsDecimalText) {
  const auto request = send();
  receive(std::string(R"({"id":)") + GetParam().id + R"(,"data":"ok"})");
  EXPECT_EQ(request.isFulfilled(), GetParam().settlesRequestOne);
  EXPECT_EQ(serverLink().pendingRequests.empty(), GetParam().settlesRequestOne);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, ReplyIdTest,
    ::testing::Values(IdCase{"Number", "1", true}, IdCase{"Text", R"("1")", true},
                      IdCase{"WholeFloat", "1.0", true}, IdCase{"Fraction", "1.5", false},
                      IdCase{"LeadingZero", R"("01")", false}, IdCase{"Spaces", R"(" 1")", false},
                      IdCase{"Plus", R"("+1")", false}, IdCase{"Negative", "-1", false},
                      IdCase{"NeverSent", "99", false}, IdCase{"Huge", "1e300", false},
                      IdCase{"Boolean", "true", false}, IdCase{"Null", "null", false},
                      IdCase{"Object", R"({"id":1})", false}, IdCase{"Array", "[1]", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerMessagesTest, AReplyWithoutAnIdIsDropped) {
  const auto request = send();
  receive(R"({"data":1})");
  EXPECT_FALSE(request.isSettled());
}

TEST_F(ServerMessagesTest, ASecondReplyForTheSameIdChangesNothing) {
  const auto request = send();
  receive(R"({"id":1,"data":"first"})");
  receive(R"({"id":1,"data":"second"})");
  receive(R"({"id":"1","error":"late"})");
  ASSERT_TRUE(request.isFulfilled());
  EXPECT_EQ(request.value(), "first");
}

TEST_F(ServerMessagesTest, RepliesInReverseOrderSettleTheirOwnRequests) {
  const auto first = send();
  const auto second = send();
  receive(R"({"id":2,"data":"two"})");
  EXPECT_FALSE(first.isSettled());
  receive(R"({"id":1,"data":"one"})");
  EXPECT_EQ(first.value(), "one");
  EXPECT_EQ(second.value(), "two");
}

struct OutcomeCase {
  const char* name;
  const char* reply;  // members after the id
  std::optional<std::string> error;
  Json data;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) {
  *out << c.name;
}

class ReplyOutcomeTest : public ServerMessagesTest,
                         public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ReplyOutcomeTest, ATruthyErrorFailsTheRequestElseItsDataFulfilsIt) {
  const auto request = send();
  receive(std::string(R"({"id":1)") + GetParam().reply + "}");
  ASSERT_TRUE(request.isSettled());
  if (GetParam().error) {
    ASSERT_TRUE(request.isRejected());
    EXPECT_EQ(request.error(), *GetParam().error);
  } else {
    ASSERT_TRUE(request.isFulfilled());
    EXPECT_EQ(request.value(), GetParam().data);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ReplyOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Data", R"(,"data":{"n":[1,2]})", std::nullopt, Json{{"n", {1, 2}}}},
        OutcomeCase{"Error", R"(,"error":"boom")", "boom", nullptr},
        OutcomeCase{"ErrorWinsOverData", R"(,"error":"boom","data":1)", "boom", nullptr},
        OutcomeCase{"EmptyErrorTakesData", R"(,"error":"","data":3)", std::nullopt, 3},
        OutcomeCase{"NullErrorTakesData", R"(,"error":null,"data":"x")", std::nullopt, "x"},
        OutcomeCase{"FalseErrorTakesData", R"(,"error":false,"data":[])", std::nullopt,
                    Json::array()},
        OutcomeCase{"NoDataIsNull", "", std::nullopt, nullptr},
        OutcomeCase{"NumericError", R"(,"error":42)", "42", nullptr},
        OutcomeCase{"ObjectError", R"(,"error":{"message":"m"})", R"({"message":"m"})", nullptr},
        OutcomeCase{"OtherMembersIgnored", R"(,"data":false,"extra":1)", std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerMessagesTest, IdsCountUpAndARequestWithoutALinkUsesNone) {
  send();
  send();
  serverLink().serverConnected = false;  // as between a close and the next open
  const auto refused = send();
  EXPECT_TRUE(refused.isRejected());
  EXPECT_EQ(refused.error(), "Not connected to server");
  serverLink().serverConnected = true;
  send();
  EXPECT_EQ(serverLink().serverRequestCounter, 3);
  std::vector<std::int64_t> ids;
  for (const auto& [id, request] : serverLink().pendingRequests)
    ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(ServerMessagesTest, TheRequestFrameIsCompactWithIdActionAndParamsInOrder) {
  Json params = Json::object();
  params["dbName"] = "shop";
  params["collName"] = "orders";
  serverRpc("listCollections", params);
  ASSERT_TRUE(pumpUntil([&] { return server_->requests().size() == 1; }));
  const Json request = server_->requests().front();
  EXPECT_EQ(request.dump(), R"({"id":1,"action":"listCollections","params":{"dbName":"shop",)"
                            R"("collName":"orders"}})");
}

TEST_F(ServerMessagesTest, ClosingTheLinkFailsEveryPendingRequestAtOnce) {
  const auto first = send();
  const auto second = send();
  server_->closeAll();
  ASSERT_TRUE(settle(first));
  ASSERT_TRUE(settle(second));
  EXPECT_EQ(first.error(), "Not connected to server");
  EXPECT_EQ(second.error(), "Not connected to server");
  EXPECT_TRUE(serverLink().pendingRequests.empty());
  EXPECT_FALSE(serverLink().serverConnected);
  EXPECT_EQ(serverLink().serverSocket, nullptr);
  // The request counter lives on across links.
  EXPECT_EQ(serverLink().serverRequestCounter, 2);
}

TEST_F(ServerMessagesTest, ALateReplyAfterATimeOutChangesNothing) {
  serverLink().settings.requestTimeoutMs = 0;
  const auto request = send();
  expireOverdueRequests();
  runtime::runContinuations();
  ASSERT_TRUE(request.isRejected());
  EXPECT_EQ(request.error(), "Not connected to server");
  receive(R"({"id":1,"data":"late"})");
  EXPECT_TRUE(request.isRejected());
}

TEST(ServerRpcWithoutLink, FailsAtOnceAndSendsNothing) {
  resetServerLink();
  const auto request = serverRpc("find", Json::object());
  ASSERT_TRUE(request.isRejected());
  EXPECT_EQ(request.error(), "Not connected to server");
  EXPECT_EQ(serverLink().serverRequestCounter, 0);
  EXPECT_TRUE(serverLink().pendingRequests.empty());
}

TEST(JsonTruthiness, FollowsJavaScript) {
  for (const char* falsy : {"null", "false", "0", "0.0", "-0.0", "\"\""}) {
    EXPECT_FALSE(isTruthy(Json::parse(falsy))) << falsy;
  }
  for (const char* truthy : {"true", "1", "-1", "0.5", "\"0\"", "\"false\"", "[]", "{}"}) {
    EXPECT_TRUE(isTruthy(Json::parse(truthy))) << truthy;
  }
}

}  // namespace
}  // namespace zanfo::services

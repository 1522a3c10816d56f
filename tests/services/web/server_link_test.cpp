#include <gtest/gtest.h>

#include <utility>

#include "support/turkish_locale.h"
#include "web_link_fixture.h"

namespace zanfo::services {
namespace {

struct AddressCase {
  const char* protocol;
  const char* host;
  const char* address;
};

// Test names in CTest show the case, not its bytes.
void PrintTo(const AddressCase& c, std::ostream* out) {
  *out << c.protocol << " " << c.host;
}

class LinkAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(LinkAddressTest, PlainWsOnlyForALoopbackPageNotServedOverHttps) {
  const auto address = serverLinkAddress(PageLocation{GetParam().protocol, GetParam().host});
  ASSERT_TRUE(address.has_value());
  EXPECT_EQ(*address, GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LinkAddressTest,
    ::testing::Values(
        AddressCase{"https:", "example.com:8443", "wss://example.com:8443/ws"},
        AddressCase{"https:", "localhost:8080", "wss://localhost:8080/ws"},
        AddressCase{"http:", "localhost:8080", "ws://localhost:8080/ws"},
        AddressCase{"http:", "LOCALHOST", "ws://LOCALHOST/ws"},
        AddressCase{"http:", "127.0.0.1:3000", "ws://127.0.0.1:3000/ws"},
        AddressCase{"http:", "127.8.9.10", "ws://127.8.9.10/ws"},
        AddressCase{"http:", "[::1]:3000", "ws://[::1]:3000/ws"},
        AddressCase{"file:", "localhost", "ws://localhost/ws"},
        // Another machine: never plain, so a connection string stays encrypted.
        AddressCase{"http:", "example.com:8080", "wss://example.com:8080/ws"},
        AddressCase{"http:", "192.168.1.20:3000", "wss://192.168.1.20:3000/ws"},
        AddressCase{"http:", "localhost.example.com", "wss://localhost.example.com/ws"},
        AddressCase{"http:", "127.0.0.1.example.com", "wss://127.0.0.1.example.com/ws"},
        AddressCase{"http:", "app.localhost:80", "wss://app.localhost:80/ws"},
        AddressCase{"http:", "[::2]:80", "wss://[::2]:80/ws"},
        AddressCase{"HTTPS:", "localhost", "ws://localhost/ws"}));

// "localhost" is compared letter by letter as ASCII, whatever the locale's case rules.
TEST(LinkAddress, ALoopbackNameIsReadTheSameUnderEveryLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"LOCALHOST:8080", "ws://LOCALHOST:8080/ws"},
      {"LocalHost", "ws://LocalHost/ws"},
      {"LOCALHOST.INVALID", "wss://LOCALHOST.INVALID/ws"},
  };
  for (const auto& [host, address] : cases) {
    SCOPED_TRACE(host);
    const testsupport::TurkishLocale turkish;
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    EXPECT_EQ(serverLinkAddress(PageLocation{"http:", host}), address);
  }
}

TEST(LinkAddress, AnEmptyHostHasNoAddress) {
  EXPECT_FALSE(serverLinkAddress(PageLocation{"http:", ""}).has_value());
  EXPECT_FALSE(serverLinkAddress(PageLocation{"https:", ":8080"}).has_value());
}

class ServerLinkTest : public WebLinkTest {};

TEST_F(ServerLinkTest, OpensToTheWsPathAndReportsConnected) {
  openLink();
  EXPECT_NE(serverLink().serverSocket, nullptr);
  EXPECT_EQ(statuses, std::vector<bool>{true});
  ASSERT_TRUE(pumpUntil([&] { return server_->openLinks() == 1; }));
  EXPECT_EQ(server_->requestedPaths(), std::vector<std::string>{"/ws"});
}

TEST_F(ServerLinkTest, ConnectingAgainWhileConnectingOrOpenMakesNoSecondConnection) {
  initServerLink(settingsFor(serverPage()));
  startServerLink([this](bool connected) { statuses.push_back(connected); });
  const platform::WebSocketConnection* first = serverLink().serverSocket.get();
  connectServer();  // still connecting
  EXPECT_EQ(serverLink().serverSocket.get(), first);
  ASSERT_TRUE(pumpUntil([] { return serverLink().serverConnected; }));
  connectServer();  // open
  EXPECT_EQ(serverLink().serverSocket.get(), first);
  // A request round trip proves the server has seen everything the client sent before it.
  const auto reply = serverRpc("listDatabases", nlohmann::ordered_json::object());
  ASSERT_TRUE(settle(reply));
  EXPECT_EQ(server_->requestedPaths().size(), 1u);
  EXPECT_EQ(statuses, std::vector<bool>{true});
}

TEST_F(ServerLinkTest, WithoutAPageLocationNothingHappens) {
  initServerLink(settingsFor(std::nullopt));
  startServerLink([this](bool connected) { statuses.push_back(connected); });
  EXPECT_EQ(serverLink().serverSocket, nullptr);
  EXPECT_FALSE(serverLink().reconnectTimer.has_value());
  runtime::servicePass();
  EXPECT_TRUE(statuses.empty());
}

TEST_F(ServerLinkTest, ARefusedAddressLeavesTheLinkDownForGood) {
  initServerLink(settingsFor(PageLocation{"http:", "bad host:80"}));
  startServerLink([this](bool connected) { statuses.push_back(connected); });
  EXPECT_EQ(serverLink().serverSocket, nullptr);
  EXPECT_FALSE(serverLink().reconnectTimer.has_value());
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(serverRpc("find", nlohmann::ordered_json::object()).error(), "Not connected to server");
}

TEST_F(ServerLinkTest, TheHandlersKeepTheCallbackHeldWhenTheLinkWasOpened) {
  initServerLink(settingsFor(serverPage()));
  connectServer();  // no callback yet
  serverLink().serverStatusCallback = [this](bool connected) { statuses.push_back(connected); };
  ASSERT_TRUE(pumpUntil([] { return serverLink().serverConnected; }));
  EXPECT_TRUE(statuses.empty());
}

// The reconnect cycle on an injected clock: a server that is not there yet, then comes up,
// then drops the link.
TEST_F(ServerLinkTest, ReconnectsAFixedDelayAfterEveryClose) {
  const std::uint16_t port = server_->port();
  server_.reset();  // nothing listens on the port for now
  std::int64_t now = 1000;
  runtime::setClock([&now] { return now; });
  ServerLinkSettings settings =
      settingsFor(PageLocation{"http:", "127.0.0.1:" + std::to_string(port)});
  initServerLink(settings);
  startServerLink([this](bool connected) { statuses.push_back(connected); });

  // The failed attempt closes: reported down, one timer armed.
  ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 1; }));
  EXPECT_EQ(statuses.back(), false);
  EXPECT_EQ(serverLink().serverSocket, nullptr);
  ASSERT_TRUE(serverLink().reconnectTimer.has_value());

  now += 2999;
  runtime::servicePass();
  EXPECT_EQ(serverLink().serverSocket, nullptr);
  now += 1;
  runtime::servicePass();
  EXPECT_NE(serverLink().serverSocket, nullptr);  // the second attempt
  ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 2; }));
  EXPECT_EQ(statuses.back(), false);

  // The server comes up: the next attempt opens the link.
  server_ = std::make_unique<testsupport::CompanionServer>(port);
  now += 3000;
  runtime::servicePass();
  ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 3; }));
  EXPECT_EQ(statuses.back(), true);
  EXPECT_TRUE(serverLink().serverConnected);

  // The server drops the link: down at once, and exactly one new attempt after the delay.
  server_->closeAll();
  ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 4; }));
  EXPECT_EQ(statuses.back(), false);
  EXPECT_FALSE(serverLink().serverConnected);
  now += 3000;
  runtime::servicePass();
  runtime::servicePass();
  ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 5; }));
  EXPECT_EQ(statuses.back(), true);
  EXPECT_EQ(server_->requestedPaths().size(), 2u);
  EXPECT_EQ(statuses, (std::vector<bool>{false, false, true, false, true}));
}

}  // namespace
}  // namespace zanfo::services

#include <algorithm>
#include <cctype>

#include "data/connection_store/app_state.h"
#include "runtime/run_loop.h"
#include "screen_fixture.h"
#include "screens/connections/connect_handler.h"
#include "services/service_state.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::connections {
namespace {

using probe::rgba;

constexpr const char* kBullets =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

// The card's title: the first text of its info stack, which a desktop card keeps second in its
// one row and a handset card first.
ui::Widget titleOf(const ui::Widget& card) {
  const ui::Widget first = ui::childrenOf(card).at(0);
  const ui::Widget info = probe::isHorizontal(first) ? ui::childrenOf(first).at(1) : first;
  return ui::childrenOf(info).at(0);
}

class Connect : public ScreenFixture {
 protected:
  void TearDown() override {
    runtime::resetRunLoop();
    ScreenFixture::TearDown();
  }

  // Presses the card's "Connect" and records what the title and status line showed while the
  // connect was waited for.
  void pressConnectOf(const std::string& name) {
    const auto& names = shell_state::moduleState().connectionNames;
    const auto at = std::find(names.begin(), names.end(), name);
    ASSERT_NE(at, names.end());
    ui::Widget card = cards().at(static_cast<std::size_t>(at - names.begin()));
    title_ = titleOf(card);
    // A fresh run loop repaints on the first pass of a wait, so the progress is always seen.
    runtime::resetRunLoop();
    titlesDuringWait_.clear();
    statusDuringWait_.clear();
    runtime::setWaitRepaintHook([this] {
      titlesDuringWait_.push_back(ui::textOf(title_));
      statusDuringWait_.push_back(statusText());
    });
    test_support::pressButton(probe::withText(card, "Connect"));
    runtime::setWaitRepaintHook(nullptr);
  }

  testsupport::WireServer server_;
  ui::Widget title_;
  std::vector<std::string> titlesDuringWait_;
  std::vector<std::string> statusDuringWait_;
};

TEST_F(Connect, SuccessRemembersTheConnectionAndOpensTheWorkspace) {
  const std::string id = storeConnection("Local test", "127.0.0.1", server_.port(), "");
  keychain_->write("zanfo-conn-" + id, server_.uri());
  startScreens();

  pressConnectOf("Local test");

  ASSERT_FALSE(titlesDuringWait_.empty());
  EXPECT_EQ(titlesDuringWait_.front(), "Local test \xE2\x80\x94 connecting...");
  EXPECT_EQ(statusDuringWait_.front(), "Connecting...");
  EXPECT_EQ(ui::textOf(title_), "Local test");
  EXPECT_FALSE(statusShown());
  EXPECT_EQ(shell_state::moduleState().connectedName, "Local test");
  EXPECT_EQ(ui::textOf(workspaceTitle_), "Local test");
  EXPECT_EQ(data::getState("lastConnId"), id);
  EXPECT_EQ(data::getState("lastConnUri"), server_.uri());
  EXPECT_EQ(data::getState("lastConnName"), "Local test");
  EXPECT_EQ(shownScreens_,
            std::vector<shell_state::ScreenIndex>{shell_state::ScreenIndex::Workspace});
  EXPECT_EQ(loadDatabasesCalls_, 1);
  EXPECT_EQ(showExplorerCalls_, 0) << "only a handset shows the explorer here";
  EXPECT_EQ(services::serviceState().connectedUri, server_.uri());
  EXPECT_NE(services::serviceState().mongoClient, nullptr);
}

TEST_F(Connect, EmptyConnectionStringConnectsWithHostAndPort) {
  storeConnection("", "127.0.0.1", server_.port(), "");
  startScreens();
  pressConnectOf("Untitled");
  const std::string expected = "mongodb://127.0.0.1:" + std::to_string(server_.port());
  EXPECT_EQ(data::getState("lastConnUri"), expected);
  EXPECT_EQ(services::serviceState().connectedUri, expected);
  EXPECT_EQ(shell_state::moduleState().connectedName, "Untitled") << "the name the list loaded";
  EXPECT_EQ(ui::textOf(title_), "Untitled");
}

TEST_F(Connect, FailureShowsThisAttemptsMessageAndStoresNothing) {
  data::saveState("lastConnId", "before");
  data::saveState("lastConnUri", "mongodb://before:1");
  data::saveState("lastConnName", "Before");
  server_.failCommand("listDatabases", 13, "not authorized on admin", 1);
  const std::string id = storeConnection("Flaky", "127.0.0.1", server_.port(), server_.uri());
  (void)id;
  startScreens();

  pressConnectOf("Flaky");
  EXPECT_TRUE(statusShown());
  EXPECT_EQ(statusText().rfind("Connection failed: ", 0), 0u) << statusText();
  EXPECT_NE(statusText().find("not authorized on admin"), std::string::npos) << statusText();
  EXPECT_EQ(probe::textColor(statusLabel()), rgba(0.91, 0.341, 0.165));
  EXPECT_EQ(ui::textOf(title_), "Flaky");
  const std::string firstMessage = statusText();

  // A second attempt with another cause shows its own message.
  server_.failCommand("listDatabases", 8000, "the second cause", 1);
  pressConnectOf("Flaky");
  EXPECT_NE(statusText(), firstMessage);
  EXPECT_NE(statusText().find("the second cause"), std::string::npos) << statusText();

  EXPECT_EQ(data::getState("lastConnId"), "before");
  EXPECT_EQ(data::getState("lastConnUri"), "mongodb://before:1");
  EXPECT_EQ(data::getState("lastConnName"), "Before");
  EXPECT_TRUE(shownScreens_.empty());
  EXPECT_EQ(loadDatabasesCalls_, 0);
  EXPECT_EQ(shell_state::moduleState().connectedName, "");
}

TEST_F(Connect, CredentialsStayOutOfTheStateTitlesAndStatusLine) {
  // The test server refuses every login, so the failure path shows the masked texts too.
  const std::string full = "mongodb://alice:hunter2@127.0.0.1:" + std::to_string(server_.port()) +
                           "/?serverSelectionTimeoutMS=2000";
  const std::string id =
      storeConnection("mongodb://alice:hunter2@prod", "127.0.0.1", server_.port(),
                      "mongodb://alice@127.0.0.1:" + std::to_string(server_.port()));
  keychain_->write("zanfo-conn-" + id, full);
  startScreens();

  pressConnectOf("mongodb://alice:hunter2@prod");
  EXPECT_EQ(titlesDuringWait_.at(0),
            std::string("mongodb://alice:") + kBullets + "@prod \xE2\x80\x94 connecting...");
  EXPECT_EQ(ui::textOf(title_), std::string("mongodb://alice:") + kBullets + "@prod");
  EXPECT_EQ(statusText().rfind("Connection failed: ", 0), 0u) << statusText();
  EXPECT_EQ(statusText().find("hunter2"), std::string::npos) << statusText();
  EXPECT_EQ(server_.commandCount("saslStart") + server_.commandCount("authenticate") > 0, true)
      << "the full string from the keychain was used";
}

TEST_F(Connect, DriverMessagesThatQuoteThePasswordShowItMasked) {
  // libmongoc quotes a password with a raw ":" whole in its "Failed to parse URI" message.
  const std::string id =
      storeConnection("Raw colon", "127.0.0.1", server_.port(), "mongodb://dave@127.0.0.1");
  keychain_->write("zanfo-conn-" + id,
                   "mongodb://dave:pa:ss-W0rd@127.0.0.1:" + std::to_string(server_.port()));
  startScreens();
  pressConnectOf("Raw colon");
  EXPECT_EQ(statusText().rfind("Connection failed: Failed to parse URI: ", 0), 0u) << statusText();
  EXPECT_NE(statusText().find(std::string("\"") + kBullets + "\""), std::string::npos)
      << statusText();
  EXPECT_EQ(statusText().find("W0rd"), std::string::npos) << statusText();
}

TEST_F(Connect, ADriverMessageQuotingAPartOfAPasswordWithARawAtShowsItMasked) {
  // libmongoc cuts the password at its first "@" and reads the rest as the host it cannot find.
  const std::string id =
      storeConnection("Raw at", "127.0.0.1", server_.port(), "mongodb://user@127.0.0.1");
  keychain_->write("zanfo-conn-" + id,
                   "mongodb://user:SECRET2@raw@127.0.0.1:" + std::to_string(server_.port()) +
                       "/?serverSelectionTimeoutMS=500");
  startScreens();
  pressConnectOf("Raw at");
  EXPECT_EQ(statusText().rfind("Connection failed: ", 0), 0u) << statusText();
  EXPECT_EQ(statusText().find("SECRET2"), std::string::npos) << statusText();
  EXPECT_EQ(statusText().find("raw"), std::string::npos) << statusText();
}

TEST_F(Connect, APartOfAPasswordThatTheDriverLowerCasesShowsMasked) {
  // libmongoc cuts at the first raw "@" and quotes the rest as a lower-cased host name.
  const std::string id =
      storeConnection("Mixed case", "127.0.0.1", server_.port(), "mongodb://bob@127.0.0.1");
  keychain_->write("zanfo-conn-" + id,
                   "mongodb://bob:p@ssW0rdXq@127.0.0.1:1/?serverSelectionTimeoutMS=500");
  startScreens();
  pressConnectOf("Mixed case");
  std::string shown = statusText();
  EXPECT_EQ(shown.rfind("Connection failed: ", 0), 0u) << shown;
  EXPECT_NE(shown.find(std::string(kBullets) + "127.0.0.1"), std::string::npos) << shown;
  std::transform(shown.begin(), shown.end(), shown.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  EXPECT_EQ(shown.find("ssw0rdxq"), std::string::npos) << statusText();
}

// The test server refuses every login, so a connect that succeeds cannot carry a password;
// the keys it writes are checked here directly.
TEST_F(Connect, RememberedConnectionStringHasNoPasswordOutsideTheWebBuild) {
  rememberConnection("id1", "mongodb://alice:hunter2@h:1/?tlsCertificateKeyFilePassword=k", "N");
  EXPECT_EQ(data::getState("lastConnId"), "id1");
  EXPECT_EQ(data::getState("lastConnUri"), "mongodb://alice@h:1/?tls=true");
  EXPECT_EQ(data::getState("lastConnName"), "N");

  usePlatform(5);
  rememberConnection("id2", "mongodb://alice:hunter2@h:1", "W");
  EXPECT_EQ(data::getState("lastConnUri"), "mongodb://alice:hunter2@h:1")
      << "the web build has no keychain to reconnect from";
}

TEST_F(Connect, HandsetShowsTheExplorerOnlyWhenItIsHidden) {
  usePlatform(2);
  storeConnection("Phone", "127.0.0.1", server_.port(), server_.uri());
  startScreens();
  ASSERT_FALSE(shell_state::moduleState().explorerVisible);
  pressConnectOf("Phone");
  EXPECT_EQ(showExplorerCalls_, 1);

  pressConnectOf("Phone");  // the explorer is visible now
  EXPECT_EQ(showExplorerCalls_, 1);
}

}  // namespace
}  // namespace zanfo::connections

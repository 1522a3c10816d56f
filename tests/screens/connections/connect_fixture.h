#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "runtime/run_loop.h"
#include "screen_fixture.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/status_line.h"
#include "services/service_state.h"
#include "shell_state/module_state.h"
#include "store_reading.h"
#include "support/ui_input.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

// Saved connections pressed into Connect against the wire-protocol test server on loopback.
namespace zanfo::connections {

inline constexpr const char* kBullets =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

// The card's info stack, its title above the line under it: a desktop card keeps it second in
// its one row, a handset card first.
inline ui::Widget infoOf(const ui::Widget& card) {
  const ui::Widget first = ui::childrenOf(card).at(0);
  return probe::isHorizontal(first) ? ui::childrenOf(first).at(1) : first;
}

inline ui::Widget titleOf(const ui::Widget& card) {
  return ui::childrenOf(infoOf(card)).at(0);
}

inline ui::Widget addressLineOf(const ui::Widget& card) {
  return ui::childrenOf(infoOf(card)).at(1);
}

// A string typed into the form's Connection String, and what becomes of it.
struct SavedString {
  std::string full;
  std::optional<std::string> saveRefusal;  // nothing: saved
  std::string stored;                      // the record's string where it is saved
  std::string shown;                       // the card's second line
  // What Connect says; nothing: it connects, and the test server receives a hello.
  std::optional<std::string> connectRefusal;
  std::vector<std::string> secretPieces;
};

class ConnectFixture : public ScreenFixture {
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
    addressLine_ = addressLineOf(card);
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

  // Presses the card's "Connect" and checks that it failed at once with `message`, in words that
  // hold none of `secretPieces`, and that nothing reached the server or was remembered.
  void expectRefusedBeforeSending(const std::string& name, const std::string& message,
                                  const std::vector<std::string>& secretPieces) {
    const int hellosBefore = helloCount();
    pressConnectOf(name);
    EXPECT_EQ(statusText(), "Connection failed: " + message);
    EXPECT_EQ(probe::textColor(statusLabel()), probe::rgba(0.91, 0.341, 0.165));
    EXPECT_TRUE(titlesDuringWait_.empty()) << "nothing was waited for";
    EXPECT_EQ(ui::textOf(title_), name);
    for (const std::string& piece : secretPieces) {
      EXPECT_EQ(findIgnoringAsciiCase(statusText(), piece), std::string::npos) << piece;
    }
    EXPECT_EQ(helloCount(), hellosBefore);
    EXPECT_EQ(services::serviceState().mongoClient, nullptr);
    EXPECT_EQ(data::getState("lastConnUri"), "mongodb://before:1");
    EXPECT_TRUE(shownScreens_.empty());
  }

  // Forgets every saved connection and its keychain item.
  void clearSaved() {
    for (const auto& earlier : data::getAllConnections()) {
      data::deleteConnection(earlier.id);
      keychain_->remove("zanfo-conn-" + earlier.id);
    }
  }

  int helloCount() {
    return server_.commandCount("hello") + server_.commandCount("isMaster") +
           server_.commandCount("ismaster");
  }

  // Saves the row's string through the form, then checks the store, the keychain, the card and
  // Connect. A string Save refuses is stored as an earlier build stored it, for the card and
  // Connect.
  void expectSavedAndConnected(const SavedString& c) {
    clearSaved();
    data::saveState("lastConnUri", "mongodb://before:1");
    startScreens();
    saveWith({"", "", "", "", "", c.full});
    const auto records = data::getAllConnections();
    if (c.saveRefusal) {
      EXPECT_EQ(statusText(), "Error saving: " + *c.saveRefusal);
      EXPECT_TRUE(records.empty());
      EXPECT_TRUE(keychain_->items().empty());
    } else {
      EXPECT_FALSE(statusShown()) << statusText();
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].connectionString, c.stored);
      EXPECT_EQ(keychain_->items().at("zanfo-conn-" + records[0].id), c.full);
    }
    for (const std::string& piece : c.secretPieces) {
      EXPECT_EQ(storeContents().find(asciiLowered(piece)), std::string::npos) << piece;
      EXPECT_EQ(findIgnoringAsciiCase(statusText(), piece), std::string::npos) << piece;
    }
    if (c.saveRefusal) {
      const std::string id = storeConnection("Untitled", "localhost", 27017, stripPassword(c.full));
      keychain_->write("zanfo-conn-" + id, c.full);
      hideStatus();
      startScreens();
    }
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(probe::allWithText(cards()[0], c.shown).size(), 1u) << cardTexts(cards());
    for (const std::string& piece : c.secretPieces)
      EXPECT_EQ(findIgnoringAsciiCase(cardTexts(cards()), piece), std::string::npos) << piece;
    if (c.connectRefusal) {
      const int signInsBefore = server_.commandCount("saslStart");
      expectRefusedBeforeSending("Untitled", *c.connectRefusal, c.secretPieces);
      EXPECT_EQ(server_.commandCount("saslStart"), signInsBefore);
    } else {
      const int hellosBefore = helloCount();
      pressConnectOf("Untitled");
      EXPECT_FALSE(titlesDuringWait_.empty()) << "the connect was waited for";
      EXPECT_GT(helloCount(), hellosBefore) << statusText();
      for (const std::string& piece : c.secretPieces)
        EXPECT_EQ(findIgnoringAsciiCase(statusText(), piece), std::string::npos) << piece;
    }
  }

  testsupport::WireServer server_;
  ui::Widget title_;
  ui::Widget addressLine_;
  std::vector<std::string> titlesDuringWait_;
  std::vector<std::string> statusDuringWait_;
};

// The driver takes MONGODB-AWS credentials from the environment before it asks the instance
// metadata address: dummy ones keep every such test on this machine, and show whether anything
// signs in with credentials the user did not write.
class WithAwsKeysInTheEnvironment : public ConnectFixture {
 protected:
  void SetUp() override {
    ConnectFixture::SetUp();
    ::setenv("AWS_ACCESS_KEY_ID", "AKIDUMMYFORTESTS", 1);
    ::setenv("AWS_SECRET_ACCESS_KEY", "dummy-secret-for-tests", 1);
  }
  void TearDown() override {
    ::unsetenv("AWS_ACCESS_KEY_ID");
    ::unsetenv("AWS_SECRET_ACCESS_KEY");
    ConnectFixture::TearDown();
  }
};

}  // namespace zanfo::connections

// Zanfo from start to restart, as a user drives it: create a connection with the form, connect,
// open a collection from the explorer, read and delete a document, disconnect, and find the
// session restored after a restart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/operations.h"
#include "app/shell_widgets.h"
#include "app/startup.h"
#include "data/connection_store/app_state.h"
#include "data/connection_store/store_database.h"
#include "data/telemetry/telemetry.h"
#include "platform/keychain.h"
#include "runtime/run_loop.h"
#include "screens/connections/connection_widgets.h"
#include "screens/workspace/result_list.h"
#include "services/service_state.h"
#include "temp_dir.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "wire_server.h"
#include "zanfo/build_config.h"

namespace zanfo {
namespace {

using app::shellWidgets;

std::vector<ui::Widget> widgetsUnder(const ui::Widget& container) {
  std::vector<ui::Widget> found;
  for (const ui::Widget& child : ui::childrenOf(container)) {
    found.push_back(child);
    for (const ui::Widget& below : widgetsUnder(child))
      found.push_back(below);
  }
  return found;
}

// The one shown button under `container` titled `title`.
ui::Widget buttonTitled(const ui::Widget& container, const std::string& title) {
  for (const ui::Widget& widget : widgetsUnder(container)) {
    if (qobject_cast<QAbstractButton*>(widget.data()) != nullptr && widget->isVisible() &&
        ui::textOf(widget) == title) {
      return widget;
    }
  }
  ADD_FAILURE() << "no shown button \"" << title << "\"";
  return {};
}

bool showsText(const ui::Widget& container, const std::string& text) {
  for (const ui::Widget& widget : widgetsUnder(container)) {
    if (widget->isVisible() && ui::textOf(widget).find(text) != std::string::npos) return true;
  }
  return false;
}

// Every text the result cards show, one card after the other.
std::string cardTexts() {
  std::string texts;
  for (std::int64_t i = 0; i < workspace::renderedDocumentCount(); ++i) {
    for (const ui::Widget& widget : widgetsUnder(workspace::documentCardAt(i))) {
      texts += ui::textOf(widget) + "\n";
    }
  }
  return texts;
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A private data directory for "zanfo.db", as the per-user one would be.
    ::setenv("XDG_DATA_HOME", dataDir_.path().c_str(), 1);
    server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen", "qty": 3})");
    server_.insertJson("shop", "orders", R"({"_id": 2, "item": "ink", "qty": 7})");
    server_.insertJson("shop", "orders", R"({"_id": 3, "item": "pad", "qty": 1})");
    server_.insertJson("blog", "posts", R"({"_id": 10, "title": "Hello"})");
  }

  void TearDown() override {
    quit();
    if (!connectionId_.empty()) keychain_.remove(platform::connectionKeychainKey(connectionId_));
  }

  // main's start-up with this build's options; usage events go nowhere.
  void launch() {
    app::StartupOptions options = app::buildStartupOptions();
    options.setUpModules = [] {
      data::initConnectionStore();
      data::resetTelemetry("", build::kPlatform);
    };
    window_ = app::startUp(options);
    app::showApplication(*window_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  void quit() {
    window_.reset();
    services::resetServiceState();
    app::operations() = {};
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // zanfo-e2e-<name>.png in the test's build folder.
  void saveScreenshot(const std::string& name) {
    QTest::qWait(100);
    const std::string path = std::string(ZANFO_E2E_SCREENSHOT_DIR) + "/zanfo-e2e-" + name + ".png";
    EXPECT_TRUE(window_->grab().save(QString::fromStdString(path), "PNG")) << path;
  }

  void click(const ui::Widget& button) {
    ASSERT_TRUE(button);
    QTest::mouseClick(button.data(), Qt::LeftButton);
    QTest::qWait(20);  // the run loop's service timer and repaints
  }

  void type(const ui::Widget& field, const std::string& text) {
    ASSERT_TRUE(field);
    QTest::mouseClick(field.data(), Qt::LeftButton);
    QTest::keyClicks(field.data(), QString::fromStdString(text));
  }

  testsupport::TempDir dataDir_;
  testsupport::WireServer server_;
  platform::SecretServiceKeychain keychain_;
  std::unique_ptr<QWidget> window_;
  std::string connectionId_;
};

TEST_F(EndToEndTest, CreateConnectBrowseDeleteDisconnectAndRestore) {
  launch();
  const app::ShellWidgets& s = shellWidgets();
  ASSERT_TRUE(s.connectionsScreen->isVisible());
  ASSERT_TRUE(showsText(s.connectionListBox, "Welcome to Zanfo"));
  saveScreenshot("connections");

  // The form: name and connection string, then save.
  click(buttonTitled(s.connectionListBox, "+ New Connection"));
  ASSERT_TRUE(s.connectionFormBox->isVisible());
  const connections::ConnectionFormFields& form = connections::connectionWidgets().formFields;
  type(form.name, "Test server");
  type(form.connectionString, server_.uri());
  click(buttonTitled(s.connectionFormBox, "Save Connection"));
  ASSERT_FALSE(s.connectionFormBox->isVisible());
  ASSERT_TRUE(showsText(s.connectionListBox, "Test server"));

  // Its full string went to the keychain, keyed by the saved connection's id.
  click(buttonTitled(s.connectionListBox, "Connect"));
  ASSERT_TRUE(s.workspaceScreen->isVisible()) << ui::textOf(s.statusLabel);
  connectionId_ = data::getState("lastConnId");
  ASSERT_FALSE(connectionId_.empty());
  EXPECT_EQ(keychain_.read(platform::connectionKeychainKey(connectionId_)), server_.uri());
  EXPECT_EQ(ui::textOf(s.workspaceTitle), "Test server");

  // Explorer: expand "shop", open "orders".
  click(buttonTitled(s.explorerTree, "shop"));
  click(buttonTitled(s.explorerTree, "orders"));
  ASSERT_EQ(workspace::renderedDocumentCount(), 3);
  EXPECT_EQ(ui::textOf(s.queryTargetLabel), "shop.orders");
  EXPECT_NE(cardTexts().find("pen"), std::string::npos) << cardTexts();
  EXPECT_NE(cardTexts().find("ink"), std::string::npos);

  // Delete the first card's document, confirming on the card; the server loses it.
  const ui::Widget firstCard = workspace::documentCardAt(0);
  click(buttonTitled(firstCard, "Delete"));
  click(buttonTitled(firstCard, "Yes, delete"));
  EXPECT_EQ(server_.count("shop", "orders"), 2u);
  ASSERT_TRUE(QTest::qWaitFor([] { return workspace::renderedDocumentCount() == 2; }, 5000));
  EXPECT_EQ(cardTexts().find("pen"), std::string::npos);

  // Disconnect: back to the connections screen, and a restart does not reconnect.
  click(s.disconnectButton);
  EXPECT_TRUE(s.connectionsScreen->isVisible());
  EXPECT_FALSE(services::serviceState().mongoClient);
  quit();
  launch();
  EXPECT_TRUE(shellWidgets().connectionsScreen->isVisible());
  EXPECT_FALSE(services::serviceState().mongoClient);

  // Connect again and open a collection, then restart: the session comes back.
  click(buttonTitled(shellWidgets().connectionListBox, "Connect"));
  click(buttonTitled(shellWidgets().explorerTree, "shop"));
  click(buttonTitled(shellWidgets().explorerTree, "orders"));
  ASSERT_EQ(workspace::renderedDocumentCount(), 2);
  quit();

  launch();
  const app::ShellWidgets& r = shellWidgets();
  ASSERT_TRUE(r.workspaceScreen->isVisible()) << ui::textOf(r.statusLabel);
  EXPECT_FALSE(r.connectionsScreen->isVisible());
  EXPECT_EQ(ui::textOf(r.workspaceTitle), "Test server");
  EXPECT_EQ(ui::textOf(r.databaseField), "shop");
  EXPECT_EQ(ui::textOf(r.collectionField), "orders");
  EXPECT_EQ(workspace::renderedDocumentCount(), 2);
  EXPECT_TRUE(showsText(r.explorerTree, "blog"));
  EXPECT_NE(cardTexts().find("ink"), std::string::npos);

  saveScreenshot("workspace");

  // The About screen from the workspace, and back to it.
  click(r.workspaceAboutButton);
  ASSERT_TRUE(r.aboutScreen->isVisible());
  saveScreenshot("about");
  click(r.aboutBackButton);
  EXPECT_TRUE(r.workspaceScreen->isVisible());
}

}  // namespace
}  // namespace zanfo

// The application while a service function waits in place, with real widgets, the toolkit's own
// event queue and a wire-protocol server that takes its time: what the user clicks meanwhile
// is dropped, a close ends the program at once, and the window shows what the wait is for.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "data/connection_store/app_state.h"
#include "data/connection_store/saved_connections.h"
#include "data/connection_store/store_database.h"
#include "editor/zorva/widget.h"
#include "platform/keychain.h"
#include "runtime/run_loop.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/result_list.h"
#include "services/service_state.h"
#include "shell_fixture.h"
#include "shell_state/module_state.h"
#include "support/ui_input.h"
#include "ui/question.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;
using namespace std::chrono_literals;

std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs `check` on the main thread once `delay` has passed, from inside whatever wait is then
// under way (a worker's completion is taken in by the wait's passes).
std::thread duringTheWait(std::chrono::milliseconds delay, std::function<void()> check) {
  return std::thread([delay, check = std::move(check)] {
    std::this_thread::sleep_for(delay);
    runtime::completions().post(check);
  });
}

class WaitTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
    server_.insertJson("shop", "items", R"({"_id": 2, "item": "ink"})");
  }

  void rememberSession(const std::string& id, const std::string& uri) {
    data::saveState("lastConnId", id);
    data::saveState("lastConnUri", uri);
    data::saveState("lastConnName", "Local");
    data::saveState("lastDb", "shop");
    data::saveState("lastColl", "orders");
  }

  // The card of a saved connection, by the name it shows.
  ui::Widget cardOf(const std::string& name) {
    for (const ui::Widget& card : ui::childrenOf(shell().connectionListBox)) {
      if (!probe::allWithText(card, name).empty()) return card;
    }
    ADD_FAILURE() << "no card " << name;
    return {};
  }

  // Lets the toolkit deliver whatever it still holds, as the run loop would after a handler.
  static void deliverPendingEvents() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(5ms);
    }
  }

  testsupport::WireServer server_;
};

TEST_F(WaitTest, ARemoveClickedDuringAConnectIsNotCarriedOutAfterIt) {
  start();  // makes the store
  const std::string failing = saveConnection("Failing", server_.uri());
  const std::string other = saveConnection("Other", server_.uri());
  start();
  window_->show();
  deliverPendingEvents();

  // The user opens the other card's confirmation, then connects; while the connect waits they
  // click "Yes, delete" on the other card.
  test_support::pressButton(probe::withText(cardOf("Other"), "Remove"));
  const ui::Widget yes = probe::withText(cardOf("Other"), "Yes, delete");
  ASSERT_TRUE(yes->isVisible());
  server_.failCommand("listDatabases", 13, "not allowed");
  server_.setDelayMs("listDatabases", 400);
  std::thread user = test_support::postLater(yes.data(), test_support::clickEvents(yes), 100ms);
  test_support::pressButton(probe::withText(cardOf("Failing"), "Connect"));
  user.join();
  deliverPendingEvents();

  EXPECT_EQ(ui::textOf(shell().statusLabel).rfind("Connection failed: ", 0), 0u);
  EXPECT_EQ(shell_state::moduleState().connectionIds.size(), 2u);
  EXPECT_EQ(data::getAllConnections().size(), 2u);
  EXPECT_TRUE(keychain_->items().contains(platform::connectionKeychainKey(other)));
  (void)failing;
}

TEST_F(WaitTest, ACollectionClickedDuringAQueryDoesNotRunAnotherQueryAfterIt) {
  start();
  const std::string id = saveConnection("Local", server_.uri());
  rememberSession(id, server_.uri());
  start();
  window_->show();
  deliverPendingEvents();
  ASSERT_TRUE(shown(shell().workspaceScreen));
  const int findsBefore = server_.commandCount("find");

  test_support::pressButton(probe::withText(shell().explorerTree, "shop"));
  const ui::Widget items = probe::withText(shell().explorerTree, "items");
  ASSERT_TRUE(items);
  server_.setDelayMs("find", 400);
  std::thread user = test_support::postLater(items.data(), test_support::clickEvents(items), 100ms);
  test_support::pressButton(probe::withText(shell().explorerTree, "orders"));
  user.join();
  deliverPendingEvents();

  EXPECT_EQ(server_.commandCount("find"), findsBefore + 1);
  EXPECT_EQ(shell_state::moduleState().currentCollection, "orders");
  EXPECT_EQ(ui::textOf(shell().collectionField), "orders");
}

TEST_F(WaitTest, TheWindowShowsReconnectingWhileTheRestoreWaits) {
  start();
  const std::string id = saveConnection("Local", server_.uri());
  rememberSession(id, server_.uri());
  server_.setDelayMs("listDatabases", 300);
  showWindowBeforeRestore_ = true;
  bool windowShown = false;
  std::string status;
  std::thread probeThread = duringTheWait(100ms, [&] {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
      if (window->isWindow() && window->isVisible() && window->windowTitle() == "Zanfo") {
        windowShown = true;
      }
    }
    if (shell().statusLabel && shell().statusLabel->isVisible()) {
      status = ui::textOf(shell().statusLabel);
    }
  });
  start();
  probeThread.join();
  EXPECT_TRUE(windowShown);
  EXPECT_EQ(status, "Reconnecting...");
  EXPECT_TRUE(shown(shell().workspaceScreen));
}

TEST_F(WaitTest, StartUpWithARestoredSessionOpensTheStoreOnce) {
  start();
  for (int i = 0; i < 10; ++i)
    saveConnection("Saved " + std::to_string(i), server_.uri());
  const std::string id = saveConnection("Local", server_.uri());
  rememberSession(id, server_.uri());
  start();
  ASSERT_TRUE(shown(shell().workspaceScreen));
  EXPECT_EQ(data::storeStats().opens, 1);
}

// Disconnect pressed 600 ms into a wait of 4 s, as a user's press and release reach the window
// while the server takes its time: the wait ends, the connection list shows at once, and nothing
// of the old connection shows then or after the server has answered. An edited document is asked
// about first, as Disconnect always does.
TEST_F(WaitTest, DisconnectEndsAWaitAndShowsTheConnectionList) {
  constexpr int kServerTakesMs = 4000;
  struct Case {
    const char* what;
    const char* command;  // the one the server takes its time over
    std::function<void()> prepare;
    std::function<void()> act;  // the step that waits
    bool asksAboutEdits;
  };
  const auto explorerRow = [](const std::string& title) {
    test_support::pressButton(probe::withText(shell().explorerTree, title));
  };
  const auto press = [](const std::string& title, const ui::Widget& within) {
    test_support::pressButton(probe::withText(within, title));
  };
  const auto openOrders = [&] {
    explorerRow("shop");
    explorerRow("orders");
    ASSERT_EQ(workspace::renderedDocumentCount(), 1);
  };
  const std::vector<Case> cases = {
      {"a query", "find", [&] { explorerRow("shop"); }, [&] { explorerRow("orders"); }, false},
      {"a card's delete", "delete",
       [&] {
         openOrders();
         press("Delete", workspace::documentCardAt(0));
       },
       [&] { press("Yes, delete", workspace::documentCardAt(0)); }, false},
      {"a save", "update",
       [&] {
         openOrders();
         press("Edit", workspace::documentCardAt(0));
         document_editor::openDocumentEditorWidget()->setContent(R"({"item": "pens"})");
       },
       [&] { press("Save Changes", shell().documentEditorPanel); }, true},
      {"the editor's delete", "delete",
       [&] {
         openOrders();
         press("Edit", workspace::documentCardAt(0));
       },
       [&] { press("Delete Document", shell().documentEditorPanel); }, false},
      // The session restored at start-up queries its collection.
      {"a restored session's query", "find", [] {}, [this] { start(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* command : {"find", "update", "delete"})
      server_.setDelayMs(command, 0);
    // The delete of an earlier case reached the server after all.
    if (server_.count("shop", "orders") == 0) {
      server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
    }
    start();
    const std::string id = saveConnection("Local", server_.uri());
    rememberSession(id, server_.uri());
    showWindowBeforeRestore_ = true;
    start();
    ASSERT_TRUE(shown(shell().workspaceScreen));
    c.prepare();
    std::vector<std::string> asked;
    ui::answerQuestionsWith([&asked](const ui::Question& question) {
      asked.push_back(question.text);
      return true;
    });

    server_.setDelayMs(c.command, kServerTakesMs);
    const std::int64_t began = steadyNs();
    std::int64_t pressed = 0;
    std::thread user = duringTheWait(600ms, [&pressed] {
      pressed = steadyNs();
      for (auto& event : test_support::clickEvents(shell().disconnectButton))
        QCoreApplication::postEvent(shell().disconnectButton.data(), event.release());
    });
    c.act();
    user.join();
    ASSERT_GT(pressed, 0) << "the step did not wait";
    const double waitedMs = static_cast<double>(steadyNs() - began) / 1e6;
    EXPECT_LT(waitedMs, kServerTakesMs / 2) << "the wait went on";
    // What the run loop does next: the click, as after the wait.
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(shell().connectionsScreen); }, 2000));
    const double listMs = static_cast<double>(steadyNs() - pressed) / 1e6;
    std::printf("Disconnect during %s: the connection list %.1f ms after the click\n", c.what,
                listMs);

    EXPECT_EQ(asked, c.asksAboutEdits
                         ? std::vector<std::string>{"Discard the changes to this document?"}
                         : std::vector<std::string>{});
    // Nothing of the old connection, now and once its answer has come in.
    for (const char* when : {"at once", "after the server's answer"}) {
      SCOPED_TRACE(when);
      EXPECT_TRUE(shown(shell().connectionsScreen));
      EXPECT_FALSE(shown(shell().workspaceScreen));
      EXPECT_FALSE(services::serviceState().mongoClient);
      EXPECT_EQ(workspace::renderedDocumentCount(), 0);
      EXPECT_TRUE(ui::childrenOf(shell().resultsList).empty());
      EXPECT_FALSE(document_editor::isDocumentEditorOpen());
      EXPECT_FALSE(shown(shell().queryTargetLabel));
      EXPECT_TRUE(probe::allWithText(shell().explorerTree, "shop").empty());
      EXPECT_EQ(data::getState("lastConnId"), "");
      const auto answered =
          std::chrono::steady_clock::now() + 200ms +
          std::chrono::nanoseconds(began + kServerTakesMs * 1000000LL - steadyNs());
      while (std::chrono::steady_clock::now() < answered) {
        QTest::qWait(20);
        runtime::servicePass();
      }
    }
    test_support::failOnQuestions();
  }
}

// Closing or quitting while a wait lasts: the program ends within a moment, whatever the server
// does, with its store intact. The program runs in a child process (GoogleTest's death test,
// started afresh), which notes when the close was posted in a file the parent reads.
class CloseDuringWaitTest : public WaitTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WaitTest::SetUp();
    // The parent and its child agree on these by the parent's process id.
    const pid_t parent = isChild() ? ::getppid() : ::getpid();
    shared_ = std::filesystem::temp_directory_path() /
              ("zanfo-close-during-wait-" + std::to_string(parent));
    if (!isChild()) {
      std::filesystem::remove_all(shared_);
      std::filesystem::create_directories(shared_);
    }
    storeDirectory_ = shared_ / "store";
  }
  void TearDown() override {
    WaitTest::TearDown();
    if (!isChild()) std::filesystem::remove_all(shared_);
  }
  static bool isChild() { return ::testing::internal::InDeathTestChild(); }

  // Posts `event` to the application window from inside the wait, after noting the time.
  std::thread closeDuringTheWait(std::function<QEvent*()> event) {
    const std::filesystem::path noted = shared_ / "posted";
    return duringTheWait(300ms, [noted, event] {
      std::ofstream(noted) << steadyNs();
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() == "Zanfo") QCoreApplication::postEvent(window, event());
      }
    });
  }

  // After the child: it ended soon after the close was posted (the time includes the
  // process's own teardown), long before its server would have answered.
  void expectEndedPromptlyWithItsStoreIntact(const char* what) {
    const std::int64_t ended = steadyNs();
    std::ifstream in(shared_ / "posted");
    std::int64_t posted = 0;
    in >> posted;
    ASSERT_GT(posted, 0) << "the close was never posted";
    const double ms = static_cast<double>(ended - posted) / 1e6;
    std::printf("%s: the program ended %.1f ms after it\n", what, ms);
    EXPECT_LT(ms, 2000) << "the server's answer was not waited for";
    expectStoreIntact();
  }

  // The parent leaves a saved connection and a session to restore; the child points the
  // session at its own server, which the parent does not know.
  void leaveASession(const std::string& name) {
    start();
    connectionId_ = saveConnection(name, "mongodb://127.0.0.1:1");
    rememberSession(connectionId_, "mongodb://127.0.0.1:1");
  }
  void pointTheSessionAtThisServer() {
    data::resetConnectionStore({4, storeDirectory_, nullptr});
    data::saveState("lastConnUri", server_.uri(30000));
  }

  // The store the child left: intact, with what it held before.
  void expectStoreIntact() {
    const std::string& connectionId = connectionId_;
    const std::filesystem::path file = storeDirectory_ / "zanfo.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    EXPECT_FALSE(std::filesystem::exists(storeDirectory_ / "zanfo.db-journal"));
    data::resetConnectionStore({4, storeDirectory_, nullptr});
    ASSERT_EQ(data::getAllConnections().size(), 1u);
    EXPECT_EQ(data::getAllConnections()[0].id, connectionId);
    EXPECT_EQ(data::getState("lastConnId"), connectionId);
  }

  std::filesystem::path shared_;
  std::string connectionId_;
};

TEST_F(CloseDuringWaitTest, AWindowCloseDuringTheRestoreEndsTheProgramAtOnce) {
  if (!isChild()) leaveASession("Hanging");
  showWindowBeforeRestore_ = true;
  EXPECT_EXIT(
      {
        pointTheSessionAtThisServer();
        server_.setDelayMs("listDatabases", 20000);
        std::thread closing = closeDuringTheWait([] { return new QCloseEvent(); });
        closing.detach();
        start();
        std::fprintf(stderr, "the restore ran to its end\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  expectEndedPromptlyWithItsStoreIntact("a close during the restore");
}

TEST_F(CloseDuringWaitTest, QuitDuringAQueryEndsTheProgramAtOnce) {
  if (!isChild()) leaveASession("Local");
  showWindowBeforeRestore_ = true;
  EXPECT_EXIT(
      {
        pointTheSessionAtThisServer();
        start();
        server_.setDelayMs("find", 20000);
        std::thread quitting = closeDuringTheWait(
            [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, "q"); });
        quitting.detach();
        test_support::pressButton(probe::withText(shell().explorerTree, "shop"));
        test_support::pressButton(probe::withText(shell().explorerTree, "orders"));
        std::fprintf(stderr, "the query ran to its end\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  expectEndedPromptlyWithItsStoreIntact("Quit during a query");
}

}  // namespace
}  // namespace zanfo::app

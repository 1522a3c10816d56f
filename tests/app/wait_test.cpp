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
#include <atomic>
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
#include "eventually.h"
#include "held_answer.h"
#include "platform/keychain.h"
#include "platform/mongo/mongo_client.h"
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

class WaitTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
    server_.insertJson("shop", "items", R"({"_id": 2, "item": "ink"})");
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
    for (int i = 0; i < 5; ++i)
      QCoreApplication::processEvents();
  }

  std::thread clickWhileTheServerHolds(const std::string& command, const ui::Widget& button) {
    return testsupport::whileTheServerHolds(server_, command, [button] {
      test_support::postEvents(button.data(), test_support::clickEvents(button));
    });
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
  std::thread user = clickWhileTheServerHolds("listDatabases", yes);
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
  rememberLocalSession(id, server_.uri(), "shop", "orders");
  start();
  window_->show();
  deliverPendingEvents();
  ASSERT_TRUE(shown(shell().workspaceScreen));
  const int findsBefore = server_.commandCount("find");

  test_support::pressButton(probe::withText(shell().explorerTree, "shop"));
  const ui::Widget items = probe::withText(shell().explorerTree, "items");
  ASSERT_TRUE(items);
  std::thread user = clickWhileTheServerHolds("find", items);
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
  rememberLocalSession(id, server_.uri(), "shop", "orders");
  showWindowBeforeRestore_ = true;
  bool windowShown = false;
  std::string status;
  std::thread probeThread = testsupport::whileTheServerHolds(server_, "listDatabases", [&] {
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
  rememberLocalSession(id, server_.uri(), "shop", "orders");
  start();
  ASSERT_TRUE(shown(shell().workspaceScreen));
  EXPECT_EQ(data::storeStats().opens, 1);
}

// Disconnect pressed while a step waits for a server that holds its answer, as a user's press
// and release reach the window: the wait ends before the answer comes, the connection list
// shows, and nothing of the old connection shows then or after the server has answered. An
// edited document is asked about first, as Disconnect always does. (How soon the list shows is
// disconnect_bench's to measure.)
TEST_F(WaitTest, DisconnectEndsAWaitAndShowsTheConnectionList) {
  struct Case {
    const char* what;
    const char* command;  // the one whose answer the server holds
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
    // The delete of an earlier case reached the server after all.
    if (server_.count("shop", "orders") == 0) {
      server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
    }
    restoreTheOrdersOf(server_.uri());
    ASSERT_TRUE(shown(shell().workspaceScreen));
    c.prepare();
    std::vector<std::string> asked;
    ui::answerQuestionsWith([&asked](const ui::Question& question) {
      asked.push_back(question.text);
      return true;
    });

    // The user clicks Disconnect once the step waits for the server's answer. Should the click
    // not end the wait, the server answers after a minute, and the checks below say so.
    server_.holdReplies(c.command);
    std::atomic<bool> stepEnded = false;
    bool clickedDuringTheWait = false;
    std::thread user = test_support::inTheWaitOnce(
        [&] { return server_.heldCount(c.command) == 1; },
        [&clickedDuringTheWait] {
          clickedDuringTheWait = runtime::isWaiting();
          test_support::postEvents(shell().disconnectButton.data(),
                                   test_support::clickEvents(shell().disconnectButton));
        });
    std::thread safetyNet([&] {
      (void)testsupport::comesTrueWithin(1min, [&] { return stepEnded.load(); });
      if (!stepEnded) server_.releaseReplies(c.command);
    });
    c.act();
    stepEnded = true;
    user.join();
    safetyNet.join();
    EXPECT_TRUE(clickedDuringTheWait);
    EXPECT_EQ(server_.heldCount(c.command), 1) << "the wait went on until the server answered";
    // What the run loop does next: the click, as after the wait.
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(shell().connectionsScreen); }, 60000));

    EXPECT_EQ(asked, c.asksAboutEdits
                         ? std::vector<std::string>{"Discard the changes to this document?"}
                         : std::vector<std::string>{});
    // Nothing of the old connection, now and once its answer has come in: the old client ends
    // once it has its answer and has told the server goodbye.
    const auto expectNothingOfTheOldConnection = [] {
      EXPECT_TRUE(shown(shell().connectionsScreen));
      EXPECT_FALSE(shown(shell().workspaceScreen));
      EXPECT_FALSE(services::serviceState().mongoClient);
      EXPECT_EQ(workspace::renderedDocumentCount(), 0);
      EXPECT_TRUE(ui::childrenOf(shell().resultsList).empty());
      EXPECT_FALSE(document_editor::isDocumentEditorOpen());
      EXPECT_FALSE(shown(shell().queryTargetLabel));
      EXPECT_TRUE(probe::allWithText(shell().explorerTree, "shop").empty());
      EXPECT_EQ(data::getState("lastConnId"), "");
    };
    {
      SCOPED_TRACE("at once");
      expectNothingOfTheOldConnection();
    }
    server_.releaseReplies(c.command);
    EXPECT_TRUE(platform::waitForClientsToEnd(1min));
    QCoreApplication::processEvents();
    runtime::servicePass();
    {
      SCOPED_TRACE("after the server's answer");
      expectNothingOfTheOldConnection();
    }
    test_support::failOnQuestions();
  }
}

// Closing or quitting while a wait lasts: the program ends while the server still holds the
// answer it waits for, with its store intact. The program runs in a child process (GoogleTest's
// death test, started afresh) against the parent's server; the parent tells it, by a file, when
// that server holds the answer.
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
    if (telling_.joinable()) {
      childEnded_ = true;
      telling_.join();
    }
    WaitTest::TearDown();
    if (!isChild()) std::filesystem::remove_all(shared_);
  }
  static bool isChild() { return ::testing::internal::InDeathTestChild(); }

  // In the parent: the server holds the answers to `command`; once it holds one, the child is
  // told. Should the child not end, the server answers after a minute, and the checks say so.
  void holdAndTell(const std::string& command) {
    server_.holdReplies(command);
    const std::filesystem::path held = shared_ / "held";
    telling_ = std::thread([this, command, held] {
      if (testsupport::comesTrueWithin(1min, [&] { return server_.heldCount(command) == 1; }))
        std::ofstream(held) << command;
      (void)testsupport::comesTrueWithin(1min, [this] { return childEnded_.load(); });
      if (!childEnded_) server_.releaseReplies(command);
    });
  }

  // In the child: posts `event` to the application window from inside the wait, once the
  // parent's server holds the answer it waits for.
  std::thread closeDuringTheWait(std::function<QEvent*()> event) {
    const std::filesystem::path held = shared_ / "held";
    return test_support::inTheWaitOnce([held] { return std::filesystem::exists(held); },
                                       [event] {
                                         for (QWidget* window : QApplication::topLevelWidgets()) {
                                           if (window->windowTitle() == "Zanfo")
                                             QCoreApplication::postEvent(window, event());
                                         }
                                       });
  }

  // In the parent, after the child: it ended while the server still held the answer it waited
  // for, with its store intact.
  void expectEndedBeforeTheAnswerWithItsStoreIntact(const std::string& command) {
    childEnded_ = true;
    telling_.join();
    EXPECT_TRUE(std::filesystem::exists(shared_ / "held")) << "the child never asked";
    EXPECT_EQ(server_.heldCount(command), 1) << "the program waited for the server's answer";
    server_.releaseReplies(command);
    expectStoreIntact();
  }

  // The parent leaves a saved connection to this server and a session to restore, with a
  // collection to query or without one.
  void leaveASession(const std::string& name, bool withACollection) {
    start();
    const std::string uri = server_.uri(30000);
    connectionId_ = saveConnection(name, uri);
    rememberLocalSession(connectionId_, uri, "shop", withACollection ? "orders" : "");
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
  std::thread telling_;
  std::atomic<bool> childEnded_ = false;
};

TEST_F(CloseDuringWaitTest, AWindowCloseDuringTheRestoreEndsTheProgramAtOnce) {
  if (!isChild()) {
    leaveASession("Hanging", true);
    holdAndTell("listDatabases");
  }
  showWindowBeforeRestore_ = true;
  EXPECT_EXIT(
      {
        std::thread closing = closeDuringTheWait([] { return new QCloseEvent(); });
        closing.detach();
        start();
        std::fprintf(stderr, "the restore ran to its end\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  expectEndedBeforeTheAnswerWithItsStoreIntact("listDatabases");
}

TEST_F(CloseDuringWaitTest, QuitDuringAQueryEndsTheProgramAtOnce) {
  if (!isChild()) {
    leaveASession("Local", false);
    holdAndTell("find");
  }
  showWindowBeforeRestore_ = true;
  EXPECT_EXIT(
      {
        start();
        std::thread quitting = closeDuringTheWait(
            [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, "q"); });
        quitting.detach();
        test_support::pressButton(probe::withText(shell().explorerTree, "shop"));
        test_support::pressButton(probe::withText(shell().explorerTree, "orders"));
        std::fprintf(stderr, "the query ran to its end\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  expectEndedBeforeTheAnswerWithItsStoreIntact("find");
}

}  // namespace
}  // namespace zanfo::app

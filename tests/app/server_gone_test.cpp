// Disconnect and Quit once the server has gone. The driver keeps the sessions of the queries that
// answered; after a query has failed for want of a server, ending the client means waiting the
// whole server selection time-out (10 s, the program's default) to tell the server goodbye.
// Neither the window nor the end of the program waits for that, and nothing of the old client
// reaches the screens afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "app/startup.h"
#include "data/connection_store/app_state.h"
#include "eventually.h"
#include "platform/mongo/mongo_worker.h"
#include "process_resources.h"
#include "runtime/run_loop.h"
#include "screens/workspace/result_list.h"
#include "services/service_state.h"
#include "shell_fixture.h"
#include "support/ui_input.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;
using namespace std::chrono_literals;
using testsupport::WireServer;

// How long the old client's goodbye to the server that has gone lasts: the program's default
// server selection time-out, which the driver waits out. What ends before it did not wait for it.
constexpr double kGoodbyeMs = 10000;

std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double msSince(std::int64_t startNs) {
  return static_cast<double>(steadyNs() - startNs) / 1e6;
}

// Every text under `container`, one a line.
std::string textsUnder(const ui::Widget& container) {
  std::string texts;
  for (const ui::Widget& widget : probe::descendants(container)) {
    if (!ui::textOf(widget).empty()) texts += ui::textOf(widget) + "\n";
  }
  return texts;
}

// What the result list shows: its own texts and those of every document card, built or not.
std::string resultsShown() {
  std::string texts = textsUnder(shellWidgets().resultsList);
  for (std::int64_t i = 0; i < workspace::renderedDocumentCount(); ++i)
    texts += textsUnder(workspace::documentCardAt(i));
  return texts;
}

// What the run loop does while the program is idle: the toolkit's events and a service pass,
// which takes in the completions of the worker threads.
void turnTheRunLoop() {
  QCoreApplication::processEvents();
  runtime::servicePass();
}

class ServerGoneTest : public ShellFixture {
 protected:
  // A connection to `server` that checks an idle socket before using it after 100 ms (the
  // driver's default is 5 s), the program's default time-outs otherwise.
  static std::string uriOf(const WireServer& server) {
    return "mongodb://127.0.0.1:" + std::to_string(server.port()) + "/?socketCheckIntervalMS=100";
  }

  // The card of a saved connection, by the name it shows.
  static ui::Widget cardOf(const std::string& name) {
    for (const ui::Widget& card : ui::childrenOf(shell().connectionListBox)) {
      if (!probe::allWithText(card, name).empty()) return card;
    }
    ADD_FAILURE() << "no card " << name;
    return {};
  }

  // shop.orders of `server` on the workspace, as the restore of the last session shows it: the
  // driver pools the sessions of the listings and the query. `others` are saved connections too.
  // Answers whether it got there.
  bool showTheOrdersOf(const WireServer& server,
                       const std::vector<std::pair<std::string, std::string>>& others = {}) {
    start();  // makes the store
    const std::string uri = uriOf(server);
    const std::string id = saveConnection("Local", uri);
    for (const auto& [name, otherUri] : others)
      saveConnection(name, otherUri);
    rememberLocalSession(id, uri, "shop", "orders");
    start();
    if (workspace::renderedDocumentCount() != 1) {
      ADD_FAILURE() << "the restore did not show shop.orders:\n" << resultsShown();
      return false;
    }
    return true;
  }

  // The workspace as the tester left it: shop.orders shown, then the server stopped, the
  // connection idle past the check of its sockets, and Run Query failed once the driver's server
  // selection gave up.
  bool leaveTheServerGone(const std::vector<std::pair<std::string, std::string>>& others = {}) {
    auto gone = std::make_unique<WireServer>();
    gone->insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
    if (!showTheOrdersOf(*gone, others)) return false;
    gone.reset();
    std::this_thread::sleep_for(300ms);
    test_support::pressButton(shell().runQueryButton);
    const std::string results = resultsShown();
    if (results.find("Error: ") == std::string::npos) {
      ADD_FAILURE() << "the query did not fail:\n" << results;
      return false;
    }
    return true;
  }
};

TEST_F(ServerGoneTest, DisconnectAnswersAtOnceAndNothingOfTheOldClientComesBack) {
  const int workersBefore = testsupport::threadsNamed(platform::kMongoWorkerThreadName);
  WireServer next;
  next.insertJson("shop", "orders", R"({"_id": 2, "item": "ink"})");
  ASSERT_TRUE(leaveTheServerGone({{"Next", next.uri()}}));
  const auto workers = [] { return testsupport::threadsNamed(platform::kMongoWorkerThreadName); };
  ASSERT_EQ(workers(), workersBefore + 1);

  // Disconnect answers while the old client still tells the server that has gone goodbye, on
  // its own thread.
  test_support::pressButton(shell().disconnectButton);
  EXPECT_EQ(workers(), workersBefore + 1) << "Disconnect waited for the server that has gone";
  ASSERT_TRUE(shown(shell().connectionsScreen));
  EXPECT_EQ(resultsShown(), "");

  // Another server, while the old client is still telling the one that has gone goodbye.
  test_support::pressButton(probe::withText(cardOf("Next"), "Connect"));
  ASSERT_TRUE(shown(shell().workspaceScreen));
  test_support::pressButton(probe::withText(shell().explorerTree, "shop"));
  test_support::pressButton(probe::withText(shell().explorerTree, "orders"));
  EXPECT_EQ(workers(), workersBefore + 2) << "the next connection waited for the old client";
  const std::string nextResults = resultsShown();
  ASSERT_NE(nextResults.find("ink"), std::string::npos) << nextResults;
  const std::string workspaceLine = ui::textOf(shell().workspaceStatusLabel);

  // The old client ends on its own thread once its goodbye fails; whatever it did meanwhile
  // reaches nothing the user sees.
  EXPECT_TRUE(testsupport::comesTrueWithin(
      1min, [&] { return workers() == workersBefore + 1; }, turnTheRunLoop));
  for (int i = 0; i < 3; ++i)
    turnTheRunLoop();
  EXPECT_TRUE(shown(shell().workspaceScreen));
  EXPECT_EQ(resultsShown(), nextResults);
  EXPECT_EQ(ui::textOf(shell().workspaceStatusLabel), workspaceLine);
  EXPECT_EQ(services::serviceState().connectedUri, next.uri());
}

// The end of the program, which runs in a child process (GoogleTest's death test, started
// afresh): it notes when it asked to quit in a file the parent reads, runs the loop as main does
// and ends as main does after it.
class QuitTest : public ServerGoneTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ServerGoneTest::SetUp();
    // The parent and its child agree on these by the parent's process id.
    const pid_t parent = isChild() ? ::getppid() : ::getpid();
    shared_ =
        std::filesystem::temp_directory_path() / ("zanfo-quit-test-" + std::to_string(parent));
    if (!isChild()) {
      std::filesystem::remove_all(shared_);
      std::filesystem::create_directories(shared_);
    }
    storeDirectory_ = shared_ / "store";
  }
  void TearDown() override {
    ServerGoneTest::TearDown();
    if (!isChild()) std::filesystem::remove_all(shared_);
  }
  static bool isChild() { return ::testing::internal::InDeathTestChild(); }

  // In the child: `act` once the loop runs, the loop, and what main does after it.
  void quitWith(const std::function<void(QWidget& window)>& act) {
    std::ofstream(shared_ / "asked") << steadyNs();
    QWidget& window = *window_;
    QTimer::singleShot(0, [&window, act] { act(window); });
    runApplication(window);
    window_.reset();
  }

  // In the parent: how long after it was asked the child ended.
  double msFromTheAskToTheEnd() {
    std::ifstream in(shared_ / "asked");
    std::int64_t asked = 0;
    in >> asked;
    EXPECT_GT(asked, 0) << "the child never asked to quit";
    return asked > 0 ? msSince(asked) : 0;
  }

  std::filesystem::path shared_;
};

// The application menu's Quit, which Ctrl+Q triggers.
void chooseQuit(QWidget& window) {
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->text() == "Quit") action->trigger();
  }
}

// With the server there, the program ends as usual, unwinding and cleaning the driver up, once
// its client has told the server goodbye.
TEST_F(QuitTest, WithTheServerThereTheProgramEndsAsUsualAfterTheGoodbye) {
  EXPECT_EXIT(
      {
        int goodbyes = 0;
        {
          WireServer server;
          server.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
          if (!showTheOrdersOf(server)) std::exit(3);
          quitWith(chooseQuit);
          goodbyes = server.commandCount("endSessions");
        }
        std::fprintf(stderr, "goodbyes: %d\n", goodbyes);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "goodbyes: 1");
}

// Quit and a close of the window after a query failed for want of the server: the program ends
// at once while the old client still tells the server goodbye (a program that waited for the
// goodbye would come back from the run loop with every client ended), before that goodbye could
// have ended.
struct Ending {
  const char* name;
  std::function<void(QWidget& window)> act;
};
void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class QuitWithTheServerGoneTest : public QuitTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(QuitWithTheServerGoneTest, TheProgramEndsAtOnce) {
  EXPECT_EXIT(
      {
        if (!leaveTheServerGone()) std::exit(3);
        quitWith(GetParam().act);
        std::fprintf(stderr, "the program waited for the goodbye\n");
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_LT(msFromTheAskToTheEnd(), kGoodbyeMs)
      << "the program's end waited for the server that has gone";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, QuitWithTheServerGoneTest,
    ::testing::Values(Ending{"Quit", chooseQuit},
                      Ending{"CloseTheWindow", [](QWidget& window) { window.close(); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zanfo::app

// A save or a delete whose wait Disconnect gave up, with the wire-protocol test server holding
// the command: when the user keeps the edited document (Cancel), nothing says that the step is
// still under way, neither at once nor once the server has carried it out; the words say that
// it may have been done. When Disconnect goes through, the connection list says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor/zorva/widget.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/result_list.h"
#include "services/given_up_steps.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "shell_fixture.h"
#include "support/eventually.h"
#include "support/ui_input.h"
#include "ui/question.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;
using namespace std::chrono_literals;

// Generous bounds for states a busy machine reaches late; the tests never wait for a time.
constexpr auto kStateBound = 2min;
constexpr int kStateBoundMs = 120000;

class GivenUpWaitTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
  }

  void TearDown() override {
    // A command still held would keep the client's worker waiting.
    server_.clearFailures();
    if (user_.joinable()) user_.join();
    ShellFixture::TearDown();
  }

  // Connected, with shop.orders shown in a shown window.
  void startWithResults() {
    restoreTheOrdersOf(server_.uri());
    ASSERT_TRUE(shown(shell().workspaceScreen));
    ASSERT_EQ(workspace::renderedDocumentCount(), 1);
  }

  // The document opened from its card, with edits.
  static void editTheDocument(const std::string& edited) {
    test_support::pressButton(probe::withText(workspace::documentCardAt(0), "Edit"));
    ASSERT_TRUE(document_editor::isDocumentEditorOpen());
    document_editor::openDocumentEditorWidget()->setContent(edited);
  }

  // Holds the next `command` at the server and clicks Disconnect once it has arrived there,
  // while the application waits for its answer. Answers how many had arrived before.
  int disconnectWhileTheServerHolds(const std::string& command) {
    server_.holdReplies(command);
    const int before = server_.commandCount(command);
    QObject* button = shell().disconnectButton.data();
    user_ = std::thread([this, command, before, button,
                         click = test_support::clickEvents(shell().disconnectButton)]() mutable {
      const bool arrived = testsupport::comesTrueWithin(
          kStateBound, [&] { return server_.commandCount(command) > before; });
      if (arrived) test_support::postEvents(button, std::move(click));
    });
    return before;
  }

  // The status line's text, on the screen that shows.
  static std::string statusShown() {
    const ui::Widget& line =
        shown(shell().workspaceScreen) ? shell().workspaceStatusLabel : shell().statusLabel;
    return shown(line) ? ui::textOf(line) : std::string("<hidden>");
  }

  // The late answer has come in: the client answers in order, so a find after it settles later.
  static void letTheClientTakeInItsAnswers() { (void)services::mongoFind("shop", "orders", "{}"); }

  testsupport::WireServer server_;
  std::thread user_;
};

struct EditorCase {
  const char* what;
  std::string edited;  // what the document holds on screen, unlike the stored one
  const char* command;
  const char* button;
  std::string words;
  std::function<bool(const testsupport::WireServer&)> carriedOut;
};

TEST_F(GivenUpWaitTest, AfterCancelNothingSaysTheEditorsStepIsUnderWay) {
  const std::vector<EditorCase> cases = {
      {"Save Changes", "{\"item\": \"pens\"}", "update", "Save Changes",
       "The save was given up before the server answered: the server may have saved the changes",
       [](const testsupport::WireServer& server) {
         return server.documentsJson("shop", "orders").at(0).find("pens") != std::string::npos;
       }},
      {"Delete Document", "{\"item\": \"pads\"}", "delete", "Delete Document",
       "The delete was given up before the server answered: the server may have deleted the "
       "document",
       [](const testsupport::WireServer& server) { return server.count("shop", "orders") == 0; }},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (server_.count("shop", "orders") == 0) {
      server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
    }
    startWithResults();
    editTheDocument(c.edited);
    std::vector<std::string> asked;
    ui::answerQuestionsWith([&asked](const ui::Question& question) {
      asked.push_back(question.text);
      return false;  // Cancel: the edited document stays
    });

    const int before = disconnectWhileTheServerHolds(c.command);
    test_support::pressButton(probe::withText(shell().documentEditorPanel, c.button));
    user_.join();
    ASSERT_EQ(server_.commandCount(c.command), before + 1) << "the step never reached the server";
    // The wait is over; the step said what is known before Disconnect asks anything.
    EXPECT_EQ(statusShown(), c.words);
    EXPECT_TRUE(services::lastStatus().isError);

    // Disconnect's click, as after the wait: it asks, and Cancel keeps everything.
    ASSERT_TRUE(QTest::qWaitFor([&asked] { return !asked.empty(); }, kStateBoundMs));
    EXPECT_EQ(asked, std::vector<std::string>{"Discard the changes to this document?"});
    const auto expectTheEditedDocumentStays = [&c] {
      EXPECT_TRUE(shown(shell().workspaceScreen));
      EXPECT_TRUE(services::serviceState().mongoClient);
      ASSERT_TRUE(document_editor::isDocumentEditorOpen());
      EXPECT_EQ(document_editor::openDocumentEditorWidget()->content(), c.edited);
      EXPECT_EQ(statusShown(), c.words);
    };
    {
      SCOPED_TRACE("at once");
      expectTheEditedDocumentStays();
    }

    // The server carries the command out and answers the client that gave it up.
    server_.releaseReplies(c.command);
    ASSERT_TRUE(testsupport::comesTrueWithin(kStateBound, [&] { return c.carriedOut(server_); }));
    letTheClientTakeInItsAnswers();
    QCoreApplication::processEvents();
    {
      SCOPED_TRACE("after the server carried it out");
      expectTheEditedDocumentStays();
    }
    test_support::failOnQuestions();
  }
}

// Disconnect goes through (Discard, or nothing to ask): the connection list it lands on says
// which step was given up and that the server may have carried it out.
TEST_F(GivenUpWaitTest, WhenDisconnectGoesThroughTheConnectionListSaysWhichStepWasGivenUp) {
  struct Case {
    const char* what;
    bool opensTheDocument;
    const char* edited;  // what the open document is edited to, unless null
    const char* command;
    std::function<void()> press;
    services::GivenUpStep step;
    std::vector<std::string> asked;
  };
  const auto deleted = [this] { return server_.count("shop", "orders") == 0; };
  const std::string discard = "Discard the changes to this document?";
  const Case cases[] = {
      {"Save Changes, answered Discard",
       true,
       "{\"item\": \"pens\"}",
       "update",
       [] {
         test_support::pressButton(probe::withText(shell().documentEditorPanel, "Save Changes"));
       },
       services::GivenUpStep::kSave,
       {discard}},
      {"Delete Document, unedited",
       true,
       nullptr,
       "delete",
       [] {
         test_support::pressButton(probe::withText(shell().documentEditorPanel, "Delete Document"));
       },
       services::GivenUpStep::kDelete,
       {}},
      {"a card's Yes, delete",
       false,
       nullptr,
       "delete",
       [] {
         const ui::Widget card = workspace::documentCardAt(0);
         test_support::pressButton(probe::withText(card, "Delete"));
         test_support::pressButton(probe::withText(card, "Yes, delete"));
       },
       services::GivenUpStep::kDelete,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (server_.count("shop", "orders") == 0) {
      server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
    }
    startWithResults();
    if (c.opensTheDocument) {
      test_support::pressButton(probe::withText(workspace::documentCardAt(0), "Edit"));
      ASSERT_TRUE(document_editor::isDocumentEditorOpen());
    }
    if (c.edited != nullptr) document_editor::openDocumentEditorWidget()->setContent(c.edited);
    std::vector<std::string> asked;
    ui::answerQuestionsWith([&asked](const ui::Question& question) {
      asked.push_back(question.text);
      return true;  // Discard
    });

    const int before = disconnectWhileTheServerHolds(c.command);
    c.press();
    user_.join();
    ASSERT_EQ(server_.commandCount(c.command), before + 1) << "the step never reached the server";
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(shell().connectionsScreen); }, kStateBoundMs));
    EXPECT_EQ(asked, c.asked);
    EXPECT_FALSE(services::serviceState().mongoClient);
    EXPECT_EQ(statusShown(), services::givenUpWords(c.step));
    EXPECT_TRUE(services::lastStatus().isError);

    // The server carries the step out, as it may have: the next case starts from the document.
    server_.releaseReplies(c.command);
    if (c.step == services::GivenUpStep::kDelete) {
      ASSERT_TRUE(testsupport::comesTrueWithin(kStateBound, deleted));
    }
    test_support::failOnQuestions();
  }
}

// A card's delete is given up with the whole list, which Disconnect drops; until then its label
// no longer says "Deleting...".
TEST_F(GivenUpWaitTest, ACardsDeleteGivenUpNoLongerSaysDeleting) {
  startWithResults();
  const ui::Widget card = workspace::documentCardAt(0);
  test_support::pressButton(probe::withText(card, "Delete"));
  const int before = disconnectWhileTheServerHolds("delete");
  test_support::pressButton(probe::withText(card, "Yes, delete"));
  user_.join();
  ASSERT_EQ(server_.commandCount("delete"), before + 1) << "the delete never reached the server";
  EXPECT_TRUE(probe::allWithText(card, "Deleting...").empty());
  EXPECT_EQ(
      probe::allWithText(card,
                         "Given up before the server answered: the server may have deleted this "
                         "document")
          .size(),
      1u);

  ASSERT_TRUE(QTest::qWaitFor([] { return shown(shell().connectionsScreen); }, kStateBoundMs));
  EXPECT_EQ(workspace::renderedDocumentCount(), 0);
}

}  // namespace
}  // namespace zanfo::app

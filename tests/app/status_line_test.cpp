// The status line's text where the user is: what is written while the workspace is shown shows
// on the workspace too, wrapped and in the colour of its kind, while the connections screen
// keeps its own line as before.
#include "screens/connections/status_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <functional>

#include "app/screen_switching.h"
#include "editor/zorva/widget.h"
#include "screens/connections/connection_widgets.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/result_list.h"
#include "services/mongo_service.h"
#include "services/service_state.h"
#include "services/status.h"
#include "shell_fixture.h"
#include "shell_state/module_state.h"
#include "shell_state/operations.h"
#include "support/layout_check.h"
#include "support/ui_input.h"
#include "ui/question.h"
#include "ui/ui.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

const QColor kErrorColour = probe::rgba(0.91, 0.341, 0.165);
const QColor kSuccessColour = probe::rgba(0.18, 0.769, 0.714);

class StatusLineTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    server_.insertJson("shop", "orders", R"({"_id": 1, "item": "pen"})");
    server_.insertJson("shop", "items", R"({"_id": 1, "item": "pen"})");
    server_.insertJson("shop", "items", R"({"_id": 2, "item": "ink"})");
    start();
    connectAndShowTheWorkspace();
  }
  void connectAndShowTheWorkspace() {
    ASSERT_TRUE(services::mongoConnect(server_.uri()));
    showScreenNumber(1);
  }
  void TearDown() override {
    ui::answerQuestionsWith({});
    ShellFixture::TearDown();
  }

  static const ui::Widget& workspaceLine() { return shell().workspaceStatusLabel; }
  static const ui::Widget& connectionsLine() { return shell().statusLabel; }

  // The status line of the screen that is shown.
  static ui::Widget lineOnScreen() {
    if (shown(shell().workspaceScreen)) return shell().workspaceStatusLabel;
    if (shown(shell().aboutScreen)) return shell().aboutStatusLabel;
    return shell().statusLabel;
  }
  static bool anyLineShown() {
    return shown(shell().statusLabel) || shown(shell().workspaceStatusLabel) ||
           shown(shell().aboutStatusLabel);
  }

  // What a user does, on the workspace with the results of shop.items.
  static void showResults() { shell_state::runQuery("shop", "items", "{}"); }
  static void edit(int card) {
    test_support::pressButton(probe::withText(workspace::documentCardAt(card), "Edit"));
  }
  static void pressInEditor(const std::string& title) {
    test_support::pressButton(probe::withText(shell().documentEditorPanel, title));
  }
  static void saveText(const std::string& text) {
    document_editor::openDocumentEditorWidget()->setContent(text);
    pressInEditor("Save Changes");
  }
  static void answerDiscard(bool discard) {
    ui::answerQuestionsWith([discard](const ui::Question&) { return discard; });
  }
  static void connectToTheServerThatIsDown() {
    test_support::pressButton(shell().disconnectButton);
    test_support::pressButton(probe::withText(shell().connectionListBox, "Connect"));
  }

  testsupport::WireServer server_;
};

// A message belongs to what the user did: it stays while they are on what it talks about, and
// goes when they open another document, go back to the results, move to another screen or open
// the new-connection form.
TEST_F(StatusLineTest, AMessageStaysWithWhatItTalksAboutAndGoesWhenTheUserMovesOn) {
  // A saved connection to a server that is not there, on the list after a restart.
  saveConnection("Down", "mongodb://127.0.0.1:1/?serverSelectionTimeoutMS=200");
  start();
  connectAndShowTheWorkspace();
  using Step = std::function<void()>;
  struct Case {
    const char* name;
    Step act;          // writes the message
    const char* says;  // how it starts
    Step move;         // what the user does next
    bool stays;
  };
  const Step nothing = [] {};
  const Step invalidJson = [] {
    showResults();
    edit(0);
    saveText("{\"item\": ");
  };
  int saves = 0;
  const Step saved = [&saves] {
    showResults();
    edit(0);
    saveText("{\"item\": \"pencil " + std::to_string(++saves) + "\"}");
  };
  const Case cases[] = {
      {"invalid JSON while the editor is open", invalidJson, "Invalid JSON: ", nothing, true},
      {"invalid JSON after Back and Cancel", invalidJson, "Invalid JSON: ",
       [] {
         answerDiscard(false);
         pressInEditor("Back to results");
       },
       true},
      {"invalid JSON after Back and Discard", invalidJson, "Invalid JSON: ",
       [] {
         answerDiscard(true);
         pressInEditor("Back to results");
       },
       false},
      {"invalid JSON, discarded, then the next document", invalidJson, "Invalid JSON: ",
       [] {
         answerDiscard(true);
         pressInEditor("Back to results");
         edit(1);
       },
       false},
      {"a save over the refreshed results", saved, "Document saved", nothing, true},
      {"a save, then another document", saved, "Document saved", [] { edit(1); }, false},
      {"a save, then About", saved, "Document saved",
       [] { test_support::pressButton(shell().workspaceAboutButton); }, false},
      {"a save, then Disconnect", saved, "Document saved",
       [] { test_support::pressButton(shell().disconnectButton); }, false},
      {"a failed connect on the connections screen", connectToTheServerThatIsDown,
       "Connection failed: ", nothing, true},
      {"a failed connect, then the new-connection form", connectToTheServerThatIsDown,
       "Connection failed: ",
       [] {
         test_support::pressButton(probe::withText(shell().connectionListBox, "+ New Connection"));
       },
       false},
      {"a failed connect, then About and back", connectToTheServerThatIsDown, "Connection failed: ",
       [] {
         test_support::pressButton(shell().connectionsAboutButton);
         test_support::pressButton(shell().aboutBackButton);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(services::mongoConnect(server_.uri()));
    showScreenNumber(1);
    c.act();
    ASSERT_TRUE(shown(lineOnScreen()));
    ASSERT_THAT(ui::textOf(lineOnScreen()), ::testing::StartsWith(c.says));
    c.move();
    if (c.stays) {
      EXPECT_TRUE(shown(lineOnScreen()));
      EXPECT_THAT(ui::textOf(lineOnScreen()), ::testing::StartsWith(c.says));
    } else {
      EXPECT_FALSE(anyLineShown()) << ui::textOf(lineOnScreen());
    }
    ui::answerQuestionsWith({});
    // The next case starts from the results, without an open document.
    document_editor::closeDocumentEditor();
  }
}

TEST_F(StatusLineTest, WhatIsWrittenOnTheWorkspaceShowsThereInTheColourOfItsKind) {
  ASSERT_FALSE(shown(workspaceLine()));
  struct Case {
    const char* text;
    bool isError;
    QColor colour;
  };
  const Case cases[] = {
      {"Document saved", false, kSuccessColour},
      {"Invalid JSON: parse error at line 1, column 3", true, kErrorColour},
      {"No changes to save", false, kSuccessColour},
      {"Nothing was saved: the server changed no document", true, kErrorColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    services::setStatus(c.text, c.isError);
    EXPECT_TRUE(shown(workspaceLine()));
    EXPECT_EQ(ui::textOf(workspaceLine()), c.text);
    EXPECT_EQ(probe::textColor(workspaceLine()), c.colour);
    // The connections screen's own line holds the text as well, for when it is shown again.
    EXPECT_EQ(ui::textOf(connectionsLine()), c.text);
    EXPECT_EQ(probe::textColor(connectionsLine()), c.colour);
  }
}

// A text of short words about `lines` lines long on `line` as it is laid out now.
std::string messageOfLines(const ui::Widget& line, double lines) {
  const QFontMetricsF metrics(line->font());
  const double room = line->contentsRect().width();
  std::string text = "Update failed:";
  while (metrics.horizontalAdvance(QString::fromStdString(text)) < (lines - 0.5) * room)
    text += " the field qty must be an integer";
  return text;
}

// None, one, two and three lines on the screen's status line: the buttons and fields under it
// stay where the pointer found them.
TEST_F(StatusLineTest, AMessageNeverMovesTheButtonsAndFieldsUnderThePointer) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  struct Screen {
    const char* name;
    std::function<std::vector<ui::Widget>()> open;  // answers what stands under the line
  };
  const Screen screens[] = {
      {"document editor",
       [] {
         showResults();
         edit(0);
         const ui::Widget panel = shell().documentEditorPanel;
         return std::vector<ui::Widget>{probe::withText(panel, "Save Changes"),
                                        probe::withText(panel, "Back to results"),
                                        probe::withText(panel, "Delete Document")};
       }},
      {"new-connection form",
       [] {
         showScreenNumber(0);
         test_support::pressButton(probe::withText(shell().connectionListBox, "+ New Connection"));
         const connections::ConnectionFormFields& fields =
             connections::connectionWidgets().formFields;
         const ui::Widget form = shell().connectionFormBox;
         return std::vector<ui::Widget>{probe::withText(form, "Save Connection"),
                                        probe::withText(form, "Cancel"), fields.name,
                                        fields.connectionString};
       }},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    const std::vector<ui::Widget> controls = screen.open();
    const ui::Widget line = lineOnScreen();
    // Laid out with a long message first, so that the line has the width its texts get.
    services::setStatus(std::string(2000, 'x'), true);
    test_support::settleLayout();
    const std::string messages[] = {"Document saved", messageOfLines(line, 2),
                                    messageOfLines(line, 3)};
    services::hideStatus();
    test_support::settleLayout();
    const auto placesOfControls = [&] {
      std::vector<std::string> places;
      for (const ui::Widget& control : controls) {
        const QRect place = test_support::placeIn(*control, *window_);
        places.push_back(ui::textOf(control) + " at (" + std::to_string(place.x()) + ", " +
                         std::to_string(place.y()) + ")");
      }
      return places;
    };
    const std::vector<std::string> hidden = placesOfControls();
    for (const std::string& message : messages) {
      SCOPED_TRACE(message.size());
      services::setStatus(message, true);
      test_support::settleLayout();
      ASSERT_TRUE(line->isVisible());
      EXPECT_EQ(placesOfControls(), hidden);
      // Nor does it cover them.
      const QRect shownLine = test_support::placeIn(*line, *window_);
      for (const ui::Widget& control : controls) {
        EXPECT_FALSE(shownLine.intersects(test_support::placeIn(*control, *window_)))
            << ui::textOf(control);
      }
    }
  }
}

// At the starting size over the results, and at the least size the window allows over an open
// document: a long message takes the lines it needs where the screen has room for them, and
// only what the screen can spare where it has not, never squeezing the editor's card; all of it
// stays in the line's tip.
TEST_F(StatusLineTest, ALongMessageTakesTheLinesTheScreenCanSpare) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  std::string message = "Update failed: Document failed validation:";
  for (int i = 0; i < 12; ++i)
    message += " the field qty of the document must be an integer of at least 0";
  message += " " + std::string(300, 'x');
  shell_state::runQuery("shop", "orders", "{}");

  for (const bool least : {false, true}) {
    SCOPED_TRACE(least ? "least size, document open" : "starting size, results");
    if (least) {
      test_support::pressButton(probe::withText(workspace::documentCardAt(0), "Edit"));
      window_->resize(window_->minimumSize());
    }
    services::setStatus(message, true);
    test_support::settleLayout();
    const QRect line = test_support::placeIn(*workspaceLine(), *window_);
    EXPECT_LE(line.right(), window_->width());
    EXPECT_LE(line.bottom(), window_->height());
    const int lineHeight = workspaceLine()->fontMetrics().height();
    EXPECT_GE(workspaceLine()->height(), 3 * lineHeight);
    EXPECT_EQ(test_support::showsAllItsLines(*workspaceLine()), !least);
    EXPECT_EQ(ui::textOf(workspaceLine()), message);
    const std::vector<std::string> faults = test_support::layoutFaults(*window_);
    EXPECT_TRUE(faults.empty()) << faults.front();
    // A short message gives the lines back.
    services::setStatus("Document saved", false);
    test_support::settleLayout();
    EXPECT_LT(workspaceLine()->height(), 4 * lineHeight + 16);
    services::setStatus(message, true);
    test_support::settleLayout();
  }
  QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), workspaceLine()->mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(workspaceLine(), &help);
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(
      QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().remove('\n').toStdString(),
      message);
  QToolTip::hideText();
}

TEST_F(StatusLineTest, ATextWrittenOnAnotherScreenStaysThere) {
  services::setStatus("Document deleted", false);
  showScreenNumber(0);
  connections::setStatus("Connecting...", false);
  EXPECT_EQ(ui::textOf(connectionsLine()), "Connecting...");
  EXPECT_NE(ui::textOf(workspaceLine()), "Connecting...");

  // Hiding the status line (a connect that succeeded) hides it on every screen.
  showScreenNumber(1);
  connections::hideStatus();
  EXPECT_FALSE(shown(connectionsLine()));
  EXPECT_FALSE(shown(workspaceLine()));
}

TEST_F(StatusLineTest, ACollectionsLoadingTextGoesOnceItsResultsAreShown) {
  shell_state::loadDatabases();
  test_support::pressButton(probe::withText(shell().explorerTree, "shop"));
  test_support::pressButton(probe::withText(shell().explorerTree, "orders"));
  EXPECT_EQ(workspace::renderedDocumentCount(), 1);
  EXPECT_EQ(services::lastStatus().text, "Loading shop.orders...");
  EXPECT_FALSE(shown(connectionsLine()));
  EXPECT_FALSE(shown(workspaceLine()));
}

// A save refused before anything is sent: the workspace says why, and the keys go back to the
// document.
TEST_F(StatusLineTest, ARefusedSaveSaysWhyOnTheWorkspaceAndTheKeysGoBackToTheEditor) {
  window_->show();
  shell_state::runQuery("shop", "orders", "{}");
  test_support::pressButton(probe::withText(workspace::documentCardAt(0), "Edit"));
  ASSERT_TRUE(document_editor::isDocumentEditorOpen());
  document_editor::openDocumentEditorWidget()->setContent("{\"item\": ");
  const ui::Widget save = probe::withText(shell().documentEditorPanel, "Save Changes");
  save->setFocus();
  test_support::pressButton(save);

  EXPECT_TRUE(shown(workspaceLine()));
  EXPECT_THAT(ui::textOf(workspaceLine()), ::testing::StartsWith("Invalid JSON: "));
  EXPECT_EQ(probe::textColor(workspaceLine()), kErrorColour);
  EXPECT_TRUE(document_editor::isDocumentEditorOpen());
  EXPECT_EQ(window_->focusWidget(), document_editor::openDocumentEditorWidget()->widget());
}

}  // namespace
}  // namespace zanfo::app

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

#include "app/screen_switching.h"
#include "editor/zorva/widget.h"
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
    start();
    ASSERT_TRUE(services::mongoConnect(server_.uri()));
    showScreenNumber(1);
  }

  static const ui::Widget& workspaceLine() { return shell().workspaceStatusLabel; }
  static const ui::Widget& connectionsLine() { return shell().statusLabel; }

  testsupport::WireServer server_;
};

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

// At the starting size over the results, and at the least size the window allows over an open
// document.
TEST_F(StatusLineTest, ALongMessageWrapsWithinTheWindow) {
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
    // Three lines of it at most; all of it in the line's tip (below).
    const int lineHeight = workspaceLine()->fontMetrics().height();
    EXPECT_GE(workspaceLine()->height(), 3 * lineHeight);
    EXPECT_LT(workspaceLine()->height(), 4 * lineHeight + 16);
    EXPECT_EQ(ui::textOf(workspaceLine()), message);
    const std::vector<std::string> faults = test_support::layoutFaults(*window_);
    EXPECT_TRUE(faults.empty()) << faults.front();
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

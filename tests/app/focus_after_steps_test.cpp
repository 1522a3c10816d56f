// Where the keyboard focus rests after a step that takes away the button it was on, in the whole
// application's window at 1044 x 600 against the wire-protocol test server: where the user's
// next step is, never on the top bar's first button or on a card's "Remove".
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/zorva/widget.h"
#include "screens/document_editor/document_editor_screen.h"
#include "screens/workspace/result_list.h"
#include "shell_fixture.h"
#include "support/dialog_driver.h"
#include "support/layout_check.h"
#include "support/ui_input.h"
#include "ui/question.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

// A bound for a state a busy machine reaches late; the test waits for the state, not a time.
constexpr int kWindowActiveBoundMs = 120000;

class FocusAfterStepsTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    for (int i = 1; i <= 3; ++i) {
      server_.insertJson("shop", "orders",
                         R"({"_id": )" + std::to_string(i) + R"(, "item": "pen"})");
    }
  }

  // Connected, with shop.orders shown, in a shown, active window of the tester's size.
  void startWithResults() {
    start();
    const std::string id = saveConnection("Local", server_.uri());
    saveConnection("Other", server_.uri());
    rememberLocalSession(id, server_.uri(), "shop", "orders");
    start();
    window_->resize(1044, 600);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    test_support::settleLayout();
    ASSERT_TRUE(shown(shell().workspaceScreen));
  }

  // The focused widget's title, after the container it lies in ("results: Edit").
  static std::string focused() {
    QWidget* widget = QApplication::focusWidget();
    if (widget == nullptr) return "<none>";
    const std::string title = ui::textOf(widget);
    const std::vector<std::pair<const char*, ui::Widget>> places = {
        {"results", shell().resultsList},
        {"editor", shell().documentEditorPanel},
        {"connections", shell().connectionListBox},
        {"top bar", shell().workspaceAboutButton->parentWidget()}};
    for (const auto& [name, place] : places) {
      if (place && place->isAncestorOf(widget)) {
        return std::string(name) + ": " + (title.empty() ? "view" : title);
      }
    }
    return title;
  }

  testsupport::WireServer server_;
};

TEST_F(FocusAfterStepsTest, TheFocusRestsWhereTheNextStepIs) {
  struct Case {
    const char* step;
    std::function<void()> prepare;
    const char* button;  // pressed with Space, or clicked
    bool clicked;
    std::string focus;
    // The button of the question the step asks, answered in its dialog; none asks without.
    const char* answer = nullptr;
  };
  const auto edit = [](const char* content) {
    return [content] {
      test_support::pressButton(probe::withText(workspace::documentCardAt(0), "Edit"));
      if (content != nullptr) {
        document_editor::openDocumentEditorWidget()->setContent(content);
      }
    };
  };
  const std::vector<Case> cases = {
      {"Save Changes", edit(R"({"item": "pens"})"), "Save Changes", false, "results: Edit"},
      {"Save Changes clicked", edit(R"({"item": "ink"})"), "Save Changes", true, "results: Edit"},
      {"a refused Save Changes", edit(R"({"item": )"), "Save Changes", false, "editor: view"},
      {"Back to results", edit(nullptr), "Back to results", false, "results: Edit"},
      {"Delete Document", edit(nullptr), "Delete Document", false, "results: Edit"},
      {"Disconnect", [] {}, "Disconnect", false, "connections: Connect"},
      {"Disconnect clicked", [] {}, "Disconnect", true, "connections: Connect"},
      // A question's dialog leaves no window active where no window manager runs.
      {"Back to results with edits, Discard", edit(R"({"item": "pens"})"), "Back to results", false,
       "results: Edit", "Discard"},
      {"Back to results with edits clicked, Discard", edit(R"({"item": "pens"})"),
       "Back to results", true, "results: Edit", "Discard"},
      {"Back to results with edits, Cancel", edit(R"({"item": "pens"})"), "Back to results", false,
       "editor: view", "Cancel"},
      {"Disconnect with edits, Discard", edit(R"({"item": "pens"})"), "Disconnect", false,
       "connections: Connect", "Discard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    startWithResults();
    c.prepare();
    test_support::settleLayout();
    const ui::Widget button = c.button == std::string("Disconnect")
                                  ? shell().disconnectButton
                                  : probe::withText(shell().documentEditorPanel, c.button);
    ASSERT_TRUE(button);
    std::optional<test_support::DialogDriver> dialog;
    if (c.answer != nullptr) {
      ui::answerQuestionsWith({});
      dialog.emplace(c.answer);
    }
    if (c.clicked) {
      QTest::mouseClick(button.data(), Qt::LeftButton);
    } else {
      button->setFocus(Qt::TabFocusReason);
      QTest::keyClick(button.data(), Qt::Key_Space);
    }
    if (dialog) {
      ASSERT_TRUE(dialog->seen()) << "no question";
      EXPECT_EQ(dialog->seen()->text, "Discard the changes to this document?");
      test_support::failOnQuestions();
      // The keys come back to the window once its question has gone.
      EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), kWindowActiveBoundMs));
    }
    test_support::settleLayout();
    EXPECT_EQ(focused(), c.focus);
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->isVisible());
    // The next Space acts where the user is: never the top bar's "About".
    EXPECT_NE(ui::textOf(now), "About");
    EXPECT_NE(ui::textOf(now), "Remove");
  }
}

}  // namespace
}  // namespace zanfo::app

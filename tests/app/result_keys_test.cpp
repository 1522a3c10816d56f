// The result cards from the keyboard, in the whole application's window against the
// wire-protocol test server: Tab and Shift+Tab reach every card in reading order at every
// window size, although the list builds only the cards near its view, and the list moves only
// as far as shows the focused button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "screens/workspace/result_list.h"
#include "shell_fixture.h"
#include "support/layout_check.h"
#include "ui/text.h"
#include "widget_probe.h"
#include "wire_server.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

constexpr int kCards = 40;
constexpr int kFieldsPerCard = 14;  // a card taller than a third of the smaller window

std::string cardId(int index) {
  char id[16];
  std::snprintf(id, sizeof id, "card-%02d", index);
  return id;
}

class ResultKeysTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    for (int i = 0; i < kCards; ++i) {
      std::string document = R"({"_id": ")" + cardId(i) + R"(")";
      for (int field = 0; field < kFieldsPerCard; ++field)
        document += ", \"field" + std::to_string(field) + "\": " + std::to_string(i * 100 + field);
      server_.insertJson("shop", "products", document + "}");
    }
  }

  // The restored session shows shop.products in a shown, active window of `size`.
  void startWithCards(QSize size) {
    start();
    const std::string id = saveConnection("Local", server_.uri());
    rememberLocalSession(id, server_.uri(), "shop", "products");
    start();
    window_->resize(size);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    test_support::settleLayout();
  }

  static QScrollArea* results() { return qobject_cast<QScrollArea*>(shell().resultsScroll.data()); }

  // The focused button as "card-07 Edit", or its title outside the cards.
  static std::string focused() {
    QWidget* widget = QApplication::focusWidget();
    if (widget == nullptr) return "<none>";
    for (QWidget* card = widget->parentWidget(); card != nullptr; card = card->parentWidget()) {
      for (const ui::Widget& label : probe::descendants(card)) {
        const std::string text = ui::textOf(label);
        if (text.rfind("card-", 0) == 0 && label->parentWidget() != nullptr &&
            label->parentWidget()->isAncestorOf(widget)) {
          return text + " " + ui::textOf(widget);
        }
      }
    }
    return ui::textOf(widget);
  }

  // The focused button in the results' viewport.
  static QRect focusInView() {
    QWidget* widget = QApplication::focusWidget();
    return {widget->mapTo(results()->viewport(), QPoint(0, 0)), widget->size()};
  }

  testsupport::WireServer server_;
};

TEST_F(ResultKeysTest, TabAndShiftTabReachEveryCardAndMoveTheListOnlyToShowTheFocus) {
  for (const QSize size : {QSize(1044, 600), QSize(1100, 769)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    startWithCards(size);
    ASSERT_NE(results(), nullptr);
    QScrollBar* bar = results()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the cards are taller than the window";
    shell().runQueryButton->setFocus(Qt::TabFocusReason);

    struct Pass {
      const char* keys;
      Qt::KeyboardModifiers modifiers;
      std::vector<std::string> expected;
    };
    std::vector<std::string> forward;
    for (int i = 0; i < kCards; ++i) {
      forward.push_back(cardId(i) + " Edit");
      forward.push_back(cardId(i) + " Delete");
    }
    std::vector<std::string> backward(forward.rbegin() + 1, forward.rend());
    const Pass passes[] = {{"Tab", Qt::NoModifier, forward},
                           {"Shift+Tab", Qt::ShiftModifier, backward}};
    for (const Pass& pass : passes) {
      SCOPED_TRACE(pass.keys);
      const bool ahead = pass.modifiers == Qt::NoModifier;
      std::vector<std::string> reached;
      for (std::size_t step = 0; step < pass.expected.size(); ++step) {
        const int before = bar->value();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, pass.modifiers);
        test_support::settleLayout();
        reached.push_back(focused());
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now != nullptr && results()->viewport()->isAncestorOf(now))
            << "after " << (reached.size() > 1 ? reached[reached.size() - 2] : "Run Query")
            << " to " << reached.back();
        const QRect shown = focusInView();
        const int height = results()->viewport()->height();
        EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < height) << reached.back();
        // The list stays, or moves on as far as brings the button to the view's edge.
        if (bar->value() != before) {
          EXPECT_EQ(bar->value() > before, ahead) << reached.back();
          EXPECT_EQ(ahead ? shown.bottom() : shown.top(), ahead ? height - 1 : 0) << reached.back();
        }
      }
      EXPECT_EQ(reached, pass.expected);
    }
  }
}

// A card's question from the keyboard: Tab from "Delete" reads "Yes, delete" and "Cancel", then
// goes on to the next card; Cancel gives the keys back to "Delete"; after "Yes, delete" they rest,
// shown, on the card that took the deleted one's place, or on the same card when the server
// deleted nothing.
TEST_F(ResultKeysTest, TabReadsACardsQuestionAndTheKeysRestOnAShownCardAfterIt) {
  struct Case {
    const char* outcome;
    bool serverRefuses;
    std::string focusAfter;
    std::size_t cardsAfter;
  };
  // Refused first: the server keeps every card for the next case.
  const Case cases[] = {
      {"refused by the server", true, cardId(0) + " Edit", kCards},
      {"deleted", false, cardId(1) + " Edit", kCards - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    if (c.serverRefuses) server_.failCommand("delete", 13, "not allowed", 1);
    startWithCards(QSize(1044, 600));
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
      QWidget* focusedWidget = QApplication::focusWidget();
      ASSERT_NE(focusedWidget, nullptr) << "the keys reach no widget";
      QTest::keyClick(focusedWidget, key, modifiers);
      test_support::settleLayout();
    };
    shell().runQueryButton->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), cardId(0) + " Delete");

    // Asked, the question stands before "Delete" and is read right after it.
    press(Qt::Key_Space);
    EXPECT_EQ(focused(), cardId(0) + " Delete");
    std::vector<std::string> reached;
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier,
          Qt::ShiftModifier}) {
      press(Qt::Key_Tab, modifiers);
      reached.push_back(focused());
    }
    EXPECT_EQ(reached,
              (std::vector<std::string>{cardId(0) + " Yes, delete", cardId(0) + " Cancel",
                                        cardId(1) + " Edit", cardId(0) + " Cancel",
                                        cardId(0) + " Yes, delete", cardId(0) + " Delete"}));

    // Cancel hides the question and gives the keys back to "Delete".
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), cardId(0) + " Cancel");
    press(Qt::Key_Space);
    EXPECT_EQ(focused(), cardId(0) + " Delete");
    EXPECT_TRUE(probe::withText(workspace::documentCardAt(0), "Yes, delete")->isHidden());

    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), cardId(0) + " Yes, delete");
    press(Qt::Key_Space);
    EXPECT_EQ(workspace::renderedDocumentCount(), static_cast<std::int64_t>(c.cardsAfter));
    EXPECT_EQ(focused(), c.focusAfter);
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->isVisible());
    EXPECT_TRUE(results()->viewport()->rect().contains(focusInView())) << "shown whole";
  }
}

}  // namespace
}  // namespace zanfo::app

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

#include "data/connection_store/app_state.h"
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
    data::saveState("lastConnId", id);
    data::saveState("lastConnUri", server_.uri());
    data::saveState("lastConnName", "Local");
    data::saveState("lastDb", "shop");
    data::saveState("lastColl", "products");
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

}  // namespace
}  // namespace zanfo::app

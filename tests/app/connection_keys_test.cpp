// The connections screen from the keyboard, in the whole application's window at 1044 x 600 with
// saved connections: Tab and Shift+Tab go as the eye reads, Space presses, the list
// stays where the user scrolled it, and every button shows the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/connection_store/saved_connections.h"
#include "screens/connections/connection_widgets.h"
#include "shell_fixture.h"
#include "shell_state/module_state.h"
#include "support/layout_check.h"
#include "support/ui_input.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "widget_probe.h"

namespace zanfo::app {
namespace {

namespace probe = connections::probe;

class ConnectionKeysTest : public ShellFixture {
 protected:
  // `count` saved connections after a restart, in a shown, active window of the tester's size.
  void startWithConnections(std::size_t count, int dark = 0) {
    start(4, dark);
    for (const auto& saved : data::getAllConnections())
      data::deleteConnection(saved.id);
    for (std::size_t i = 0; i < count; ++i)
      saveConnection("Card " + std::to_string(i), "mongodb://127.0.0.1:27017");
    start(4, dark);
    window_->resize(1044, 600);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    test_support::settleLayout();
  }

  QScrollArea* scroll() const {
    return qobject_cast<QScrollArea*>(shell().connectionsScreen.data());
  }
  QScrollBar* bar() const { return scroll()->verticalScrollBar(); }
  void scrollTo(double part) {
    bar()->setValue(static_cast<int>(bar()->maximum() * part));
    test_support::settleLayout();
  }

  static std::vector<ui::Widget> cards() {
    std::vector<ui::Widget> children = ui::childrenOf(shell().connectionListBox);
    if (children.size() < 2) return {};
    return {children.begin() + 1, children.end() - 1};  // between the heading and the button
  }
  static ui::Widget buttonOf(std::size_t card, const std::string& title) {
    return probe::withText(cards().at(card), title);
  }

  // Whether the widget stands whole in what the screen shows.
  bool showsWhole(const ui::Widget& widget) const {
    const QRect area(widget->mapTo(scroll()->viewport(), QPoint(0, 0)), widget->size());
    return widget->isVisible() && scroll()->viewport()->rect().contains(area);
  }

  // The focused button's title, after the number of its card ("2 Remove"), or alone outside
  // the cards.
  static std::string focused() {
    QWidget* widget = QApplication::focusWidget();
    if (widget == nullptr) return "<none>";
    const std::string title = ui::textOf(widget);
    const std::vector<ui::Widget> all = cards();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i]->isAncestorOf(widget)) return std::to_string(i) + " " + title;
    }
    return title.empty() ? widget->metaObject()->className() : title;
  }

  static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* widget = QApplication::focusWidget();
    ASSERT_NE(widget, nullptr);
    QTest::keyClick(widget, key, modifiers);
    test_support::deleteDroppedWidgets();
    test_support::settleLayout();
  }
};

struct Key {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};
const Key kTab{"Tab", Qt::Key_Tab, Qt::NoModifier};
const Key kBacktab{"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier};
const Key kSpace{"Space", Qt::Key_Space, Qt::NoModifier};

// Keys pressed from a card's button, each followed by where the focus is; the list never moves.
TEST_F(ConnectionKeysTest, TabGoesAsTheEyeReadsThroughTheCardsAndTheirQuestion) {
  struct Step {
    Key key;
    std::string focus;
  };
  struct Case {
    const char* name;
    double scrolled;
    std::size_t card;
    const char* from;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a closed card, left to right",
       0.0,
       1,
       "Remove",
       {{kTab, "1 Connect"},
        {kTab, "2 Remove"},
        {kBacktab, "1 Connect"},
        {kBacktab, "1 Remove"},
        {kBacktab, "0 Connect"}}},
      {"the question is read after Remove, which asks it",
       0.0,
       1,
       "Remove",
       {{kSpace, "1 Remove"},
        {kTab, "1 Yes, delete"},
        {kTab, "1 Cancel"},
        {kTab, "1 Connect"},
        {kTab, "2 Remove"},
        {kBacktab, "1 Connect"},
        {kBacktab, "1 Cancel"},
        {kBacktab, "1 Yes, delete"},
        {kBacktab, "1 Remove"}}},
      {"Cancel gives the focus back to Remove",
       0.5,
       4,
       "Remove",
       {{kSpace, "4 Remove"},
        {kTab, "4 Yes, delete"},
        {kTab, "4 Cancel"},
        {kSpace, "4 Remove"},
        {kTab, "4 Connect"}}},
      {"after the last card, the list's button and About",
       1.0,
       9,
       "Connect",
       {{kTab, "+ New Connection"},
        {kTab, "About"},
        {kBacktab, "+ New Connection"},
        {kBacktab, "9 Connect"}}},
  };
  startWithConnections(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scrollTo(c.scrolled);
    const int scrolledTo = bar()->value();
    const ui::Widget from = buttonOf(c.card, c.from);
    ASSERT_TRUE(showsWhole(from));
    from->setFocus(Qt::TabFocusReason);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.key.name);
      press(step.key.key, step.key.modifiers);
      EXPECT_EQ(focused(), step.focus);
      EXPECT_TRUE(showsWhole(QApplication::focusWidget()));
      EXPECT_EQ(bar()->value(), scrolledTo) << "nothing the keys reach moves the list";
    }
  }
  EXPECT_EQ(cards().size(), 10u) << "no question was answered";
}

// "Yes, delete" pressed from the keyboard: the list is built anew where the user scrolled it (or
// at its new end), and the focus rests on a "Remove" that shows, of the card that took the
// removed one's place, else of the card before it. The next Tab moves along that card.
TEST_F(ConnectionKeysTest, YesDeleteLeavesTheFocusOnANeighbourInViewAndTheListInPlace) {
  struct Case {
    const char* name;
    double scrolled;
    Key confirm;
    bool lastInView;  // else the first card whose "Remove" shows
  };
  const Case cases[] = {{"at the top", 0, kSpace, true},
                        {"half-way down", 0.5, kSpace, true},
                        {"half-way down, the first card in view", 0.5, kSpace, false},
                        {"at the end", 1, kSpace, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWithConnections(10);
    scrollTo(c.scrolled);
    const int scrolledTo = bar()->value();
    // The last (or first) card that shows whole: at the end of the list, the last card.
    std::vector<std::size_t> inView;
    for (std::size_t i = 0; i < cards().size(); ++i) {
      if (showsWhole(buttonOf(i, "Remove"))) inView.push_back(i);
    }
    ASSERT_FALSE(inView.empty());
    const std::size_t pressed = c.lastInView ? inView.back() : inView.front();
    buttonOf(pressed, "Remove")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), std::to_string(pressed) + " Yes, delete");
    press(c.confirm.key, c.confirm.modifiers);

    ASSERT_EQ(cards().size(), 9u);
    EXPECT_EQ(bar()->value(), std::min(scrolledTo, bar()->maximum())) << "only the user scrolls";
    const bool tookItsPlace = pressed < cards().size() && showsWhole(buttonOf(pressed, "Remove"));
    // Where the list kept its place, the next card stands where the removed one stood.
    EXPECT_EQ(tookItsPlace, scrolledTo <= bar()->maximum());
    const std::size_t expected = tookItsPlace ? pressed : pressed - 1;
    EXPECT_EQ(focused(), std::to_string(expected) + " Remove");
    EXPECT_TRUE(showsWhole(QApplication::focusWidget()));

    const int after = bar()->value();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), std::to_string(expected) + " Connect");
    EXPECT_EQ(bar()->value(), after) << "the next Tab moves nothing";
  }
}

// The form opens from "+ New Connection" with the keys in its Name field; its Cancel and Save
// bring the list back where the user left it, Save only as much further as shows the new card.
TEST_F(ConnectionKeysTest, TheFormBringsTheListBackWhereItWas) {
  struct Case {
    const char* name;
    std::size_t connections;
    const char* closeWith;
  };
  const Case cases[] = {{"Cancel, a long list", 10, "Cancel"},
                        {"Cancel, a short list", 2, "Cancel"},
                        {"Save, a long list", 10, "Save Connection"},
                        {"Save, a short list", 2, "Save Connection"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWithConnections(c.connections);
    // The user Tabs to the list's button, at the list's end.
    buttonOf(c.connections - 1, "Connect")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "+ New Connection");
    const int scrolledTo = bar()->value();
    if (c.connections == 10) {
      EXPECT_GT(scrolledTo, 0) << "ten cards do not fit";
    }

    press(Qt::Key_Space);
    const connections::ConnectionFormFields& form = connections::connectionWidgets().formFields;
    ASSERT_TRUE(shell().connectionFormBox->isVisible());
    EXPECT_TRUE(form.name->hasFocus()) << focused();
    EXPECT_TRUE(showsWhole(form.name));
    QTest::keyClicks(form.name.data(), "Typed");
    // From the last field, Tab reaches the form's buttons left to right.
    form.connectionString->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Cancel");
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "Save Connection");
    if (std::string(c.closeWith) == "Cancel") press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), c.closeWith);
    press(Qt::Key_Space);

    ASSERT_FALSE(shell().connectionFormBox->isVisible());
    if (std::string(c.closeWith) == "Cancel") {
      EXPECT_EQ(bar()->value(), scrolledTo) << "back where it was";
      EXPECT_EQ(focused(), "+ New Connection");
    } else {
      ASSERT_EQ(cards().size(), c.connections + 1);
      // The newest card comes first.
      const ui::Widget newCard = cards().front();
      EXPECT_TRUE(showsWhole(newCard));
      const int cardTop = newCard->mapTo(scroll()->widget(), QPoint(0, 0)).y();
      // Where the user was, or as little further as shows the new card: its top at the top.
      EXPECT_EQ(bar()->value(), std::min(scrolledTo, cardTop));
      EXPECT_EQ(focused(), "0 Connect");
      EXPECT_EQ(ui::textOf(probe::allWithText(newCard, "Typed").at(0)), "Typed");
    }
    EXPECT_TRUE(showsWhole(QApplication::focusWidget()));
  }
}

// Each button of the connection screens shows the keyboard focus in the app's look, in both
// appearances: a ring of the accent (white on the welcome view's accent button).
TEST_F(ConnectionKeysTest, EveryButtonShowsTheFocus) {
  struct Target {
    const char* name;
    std::function<ui::Widget()> find;
    bool onAccent;
  };
  const auto inList = [](const char* title) {
    return [title] { return probe::withText(shell().connectionListBox, title); };
  };
  const auto inCard = [](const char* title) {
    return [title] { return probe::withText(cards().at(0), title); };
  };
  const auto inForm = [](const char* title) {
    return [title] { return probe::withText(shell().connectionFormBox, title); };
  };
  const std::vector<Target> listTargets = {
      {"Connect", inCard("Connect"), false},
      {"Remove", inCard("Remove"), false},
      {"Yes, delete", inCard("Yes, delete"), false},
      {"Cancel", inCard("Cancel"), false},
      {"+ New Connection", inList("+ New Connection"), false},
      {"About", [] { return shell().connectionsAboutButton; }, false},
  };
  const std::vector<Target> formTargets = {{"the form's Cancel", inForm("Cancel"), false},
                                           {"Save Connection", inForm("Save Connection"), false}};
  const QColor accent = probe::rgba(1, 0.624, 0.11);
  for (const int dark : {0, 1}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    for (const int screen : {0, 1, 2}) {
      // The list with a question open, the form, the welcome view.
      startWithConnections(screen == 2 ? 0 : 1, dark);
      std::vector<Target> targets;
      if (screen == 0) {
        test_support::pressButton(probe::withText(cards().at(0), "Remove"));
        targets = listTargets;
      } else if (screen == 1) {
        test_support::pressButton(probe::withText(shell().connectionListBox, "+ New Connection"));
        targets = formTargets;
      } else {
        targets = {{"the welcome view's + New Connection", inList("+ New Connection"), true}};
      }
      test_support::settleLayout();
      for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        const ui::Widget button = t.find();
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible());
        scroll()->ensureWidgetVisible(button.data(), 0, 0);
        test_support::settleLayout();
        // On the ring's left side, half-way down: inside the edge, clear of a border.
        const QPoint ring =
            button->mapTo(window_.get(), QPoint(t.onAccent ? 3 : 1, button->height() / 2));
        shell().connectionsScreen->setFocus();
        const QColor unfocused = window_->grab().toImage().pixelColor(ring);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QColor focusedColor = window_->grab().toImage().pixelColor(ring);
        const QColor expected = t.onAccent ? QColor(Qt::white) : accent;
        const auto close = [](const QColor& a, const QColor& b, int tolerance) {
          return std::abs(a.red() - b.red()) <= tolerance &&
                 std::abs(a.green() - b.green()) <= tolerance &&
                 std::abs(a.blue() - b.blue()) <= tolerance;
        };
        EXPECT_TRUE(close(focusedColor, expected, 24)) << focusedColor.name().toStdString();
        EXPECT_FALSE(close(unfocused, expected, 40)) << unfocused.name().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace zanfo::app

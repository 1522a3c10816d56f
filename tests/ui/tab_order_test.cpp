// Tab and Shift+Tab on real widgets in a shown, active window: the focus moves in the order a
// reader meets the widgets, whatever order they were made in, and a list in a scroll view stays
// where it stands unless the widget Tab goes to does not show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "support/layout_check.h"
#include "ui/buttons.h"
#include "ui/elements.h"
#include "ui/reading_order.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

using test_support::settleLayout;

std::string focusedTitle() {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) return "<none>";
  const std::string title = textOf(focused);
  return title.empty() ? focused->metaObject()->className() : title;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  QTest::keyClick(focused, key, modifiers);
}

// A window with a toolbar row, a list of rows in a scroll view and a footer, whose buttons were
// made footer first, then the list from its end, then the row from its right: Qt's own order
// would be the reverse of what the eye reads.
class ReadingOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    footer_ = button("footer", nullptr);
    for (int i = kRows - 1; i >= 0; --i)
      rows_.insert(rows_.begin(), button("row " + std::to_string(i), nullptr));
    const Widget right = button("right", nullptr);
    const Widget hidden = button("hidden", nullptr);
    left_ = button("left", nullptr);
    setHidden(hidden, true);

    const Widget toolbar = horizontalStack(8);
    for (const Widget& w : {left_, hidden, right})
      addChild(toolbar, w);
    const Widget list = verticalStack(10);
    for (const Widget& row : rows_)
      addChild(list, row);
    scroll_ = scrollView();
    setScrollContent(scroll_, list);
    const Widget body = verticalStack(0);
    addChild(body, toolbar);
    addChild(body, scroll_);
    addChild(body, footer_);
    matchParentHeight(scroll_);

    window_ = createWindow("order", 300, 260);
    setWindowBody(*window_, body);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    settleLayout();
  }

  void TearDown() override { window_.reset(); }

  QScrollBar* bar() const {
    return qobject_cast<QScrollArea*>(scroll_.data())->verticalScrollBar();
  }
  QRect inViewport(const Widget& widget) const {
    const auto* view = qobject_cast<QScrollArea*>(scroll_.data())->viewport();
    return {widget->mapTo(view, QPoint(0, 0)), widget->size()};
  }
  int viewportHeight() const {
    return qobject_cast<QScrollArea*>(scroll_.data())->viewport()->height();
  }

  static constexpr int kRows = 12;
  std::vector<Widget> rows_;
  Widget left_;
  Widget footer_;
  Widget scroll_;
  std::unique_ptr<QWidget> window_;
};

TEST_F(ReadingOrderTest, TabGoesAsTheEyeReadsAndShiftTabBack) {
  std::vector<std::string> read = {"left", "right"};
  for (int i = 0; i < kRows; ++i)
    read.push_back("row " + std::to_string(i));
  read.push_back("footer");

  left_->setFocus();
  std::vector<std::string> forward = {focusedTitle()};
  for (std::size_t i = 1; i <= read.size(); ++i) {
    press(Qt::Key_Tab);
    forward.push_back(focusedTitle());
  }
  std::vector<std::string> expectedForward = read;
  expectedForward.push_back(read.front());  // round from the last to the first
  EXPECT_EQ(forward, expectedForward);

  std::vector<std::string> backward = {focusedTitle()};
  for (std::size_t i = 1; i <= read.size(); ++i) {
    press(Qt::Key_Tab, Qt::ShiftModifier);
    backward.push_back(focusedTitle());
  }
  std::vector<std::string> expectedBackward(read.rbegin(), read.rend());
  expectedBackward.insert(expectedBackward.begin(), read.front());
  EXPECT_EQ(backward, expectedBackward) << "the scroll view itself is never a stop";
}

TEST_F(ReadingOrderTest, FromTheScrolledViewTabStaysInWhatItShows) {
  bar()->setValue(bar()->maximum() / 2);
  settleLayout();
  const int scrolledTo = bar()->value();
  ASSERT_GT(scrolledTo, 0);
  // The rows that show whole, top to bottom.
  std::vector<std::string> shown;
  for (const Widget& row : rows_) {
    if (qobject_cast<QScrollArea*>(scroll_.data())->viewport()->rect().contains(inViewport(row))) {
      shown.push_back(textOf(row));
    }
  }
  ASSERT_GE(shown.size(), 2u);

  struct Case {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    std::string expected;
  };
  const Case cases[] = {{"Tab", Qt::NoModifier, shown.front()},
                        {"Shift+Tab", Qt::ShiftModifier, shown.back()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A click on the view's background, or a rebuild of its list, leaves the focus on it.
    scroll_->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_Tab, c.modifiers);
    EXPECT_EQ(focusedTitle(), c.expected);
    EXPECT_EQ(bar()->value(), scrolledTo) << "nothing moves";
  }
}

TEST_F(ReadingOrderTest, TabToARowOutOfViewScrollsOnlyAsFarAsItNeeds) {
  rows_.front()->setFocus();
  const int scrolledTo = bar()->value();
  // Down the list: each row stands whole in view when it takes the focus, at the bottom edge
  // once the list has to move.
  for (int i = 1; i < kRows; ++i) {
    SCOPED_TRACE(i);
    const bool showedWhole = qobject_cast<QScrollArea*>(scroll_.data())
                                 ->viewport()
                                 ->rect()
                                 .contains(inViewport(rows_[static_cast<std::size_t>(i)]));
    const int before = bar()->value();
    press(Qt::Key_Tab);
    const QRect row = inViewport(rows_[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(rows_[static_cast<std::size_t>(i)]->hasFocus());
    if (showedWhole) {
      EXPECT_EQ(bar()->value(), before);
    } else {
      EXPECT_EQ(row.bottom(), viewportHeight() - 1);
    }
  }
  EXPECT_GT(bar()->value(), scrolledTo);
}

TEST(ReadRightAfterTest, AQuestionIsReadAfterTheButtonThatAsksIt) {
  // question, Yes, No, Ask, Go in one row; Yes and No are read after Ask.
  const Widget row = horizontalStack(8);
  const Widget question = label("Sure?");
  const Widget yes = button("Yes", nullptr);
  const Widget no = button("No", nullptr);
  const Widget ask = button("Ask", nullptr);
  const Widget go = button("Go", nullptr);
  for (const Widget& w : {question, yes, no, ask, go})
    addChild(row, w);
  readRightAfter(ask, {question, yes, no});
  const auto window = createWindow("question", 400, 80);
  setWindowBody(*window, row);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

  struct Case {
    const char* name;
    bool asked;
    std::vector<std::string> forward;  // from Ask
  };
  const Case cases[] = {{"asked", true, {"Ask", "Yes", "No", "Go", "Ask"}},
                        {"not asked", false, {"Ask", "Go", "Ask"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Widget& w : {yes, no})
      setHidden(w, !c.asked);
    settleLayout();
    ask->setFocus();
    std::vector<std::string> forward = {focusedTitle()};
    for (std::size_t i = 1; i < c.forward.size(); ++i) {
      press(Qt::Key_Tab);
      forward.push_back(focusedTitle());
    }
    EXPECT_EQ(forward, c.forward);
    std::vector<std::string> backward = {focusedTitle()};
    for (std::size_t i = 1; i < c.forward.size(); ++i) {
      press(Qt::Key_Tab, Qt::ShiftModifier);
      backward.push_back(focusedTitle());
    }
    EXPECT_EQ(backward, std::vector<std::string>(c.forward.rbegin(), c.forward.rend()));
  }

  // Once Ask is gone, Yes and No are read where they stand.
  for (const Widget& w : {yes, no})
    setHidden(w, false);
  delete ask.data();
  settleLayout();
  yes->setFocus();
  press(Qt::Key_Tab);
  EXPECT_EQ(focusedTitle(), "No");
  press(Qt::Key_Tab);
  EXPECT_EQ(focusedTitle(), "Go");
}

}  // namespace
}  // namespace zanfo::ui

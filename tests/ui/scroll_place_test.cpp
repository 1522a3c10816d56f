// Where a scroll view stands through changes of what it shows, and a focus given without
// scrolling: on real widgets in a shown, active window.
#include "ui/scroll_place.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/layout_check.h"
#include "ui/buttons.h"
#include "ui/elements.h"
#include "ui/focus_handover.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

using test_support::settleLayout;

// Twenty rows in a scroll view over a short form that stands in for them while they are hidden.
class ScrollPlaceTest : public ::testing::Test {
 protected:
  // Builds the list and the form as siblings in one scrolled stack, with the form hidden. Twenty
  // rows overflow the 200 high window, which gives the scroll bar a range to move in.
  void SetUp() override {
    list_ = verticalStack(10);
    for (int i = 0; i < 20; ++i) {
      rows_.push_back(button("row " + std::to_string(i), nullptr));
      addChild(list_, rows_.back());
    }
    form_ = button("form", nullptr);
    setHidden(form_, true);
    const Widget content = verticalStack(10);
    addChild(content, list_);
    addChild(content, form_);
    scroll_ = scrollView();
    setScrollContent(scroll_, content);
    window_ = createWindow("place", 300, 200);
    setWindowBody(*window_, scroll_);
    window_->show();
    window_->activateWindow();
    // Widgets report focus only in an active window. A fatal failure here also keeps the test body
    // from running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    settleLayout();
  }

  QScrollArea* area() const { return qobject_cast<QScrollArea*>(scroll_.data()); }
  QScrollBar* bar() const { return area()->verticalScrollBar(); }
  // The widget's rectangle in the viewport's coordinates: a negative top means it begins above
  // what is in view.
  QRect inViewport(const Widget& widget) const {
    return {widget->mapTo(area()->viewport(), QPoint(0, 0)), widget->size()};
  }
  // A row cut by the view's edge does not count as shown.
  bool showsWhole(const Widget& widget) const {
    return area()->viewport()->rect().contains(inViewport(widget));
  }

  Widget list_;
  Widget form_;
  Widget scroll_;
  std::vector<Widget> rows_;
  std::unique_ptr<QWidget> window_;
};

TEST_F(ScrollPlaceTest, AListHiddenForAWhileComesBackWhereItStood) {
  for (const double part : {1.0, 0.5}) {
    SCOPED_TRACE(part);
    bar()->setValue(static_cast<int>(bar()->maximum() * part));
    settleLayout();
    const int scrolledTo = bar()->value();
    ASSERT_GT(scrolledTo, 0);
    // The place is taken while the list still stands; once it is hidden, the range shrinks and the
    // bar falls back to 0.
    const ScrollPlace place = scrollPlaceAround(list_);

    setHidden(list_, true);
    setHidden(form_, false);
    settleLayout();
    ASSERT_EQ(bar()->value(), 0) << "the form alone is short";

    setHidden(form_, true);
    setHidden(list_, false);
    // Nothing settles the layout between showing the list and this call, so returnTo() has to
    // reach the old value by itself.
    returnTo(place);
    EXPECT_EQ(bar()->value(), scrolledTo);
  }
}

TEST_F(ScrollPlaceTest, ScrollToShowMovesAsLittleAsItNeeds) {
  bar()->setValue(bar()->maximum() / 2);
  settleLayout();
  const int scrolledTo = bar()->value();
  const auto shown = std::find_if(rows_.begin(), rows_.end(),
                                  [this](const Widget& row) { return showsWhole(row); });
  ASSERT_NE(shown, rows_.end());
  scrollToShow(*shown);
  EXPECT_EQ(bar()->value(), scrolledTo) << "a row that shows does not move";

  scrollToShow(rows_.front());
  EXPECT_EQ(inViewport(rows_.front()).top(), 0) << "above: its top at the view's top";
  scrollToShow(rows_.back());
  // QRect::bottom() is top + height - 1, so a row flush with the end of a view 200 high has its
  // bottom at 199.
  EXPECT_EQ(inViewport(rows_.back()).bottom(), area()->viewport()->height() - 1)
      << "below: its bottom at the view's bottom";
}

TEST_F(ScrollPlaceTest, TheFocusGoesToTheFirstCandidateThatShowsWithoutScrolling) {
  bar()->setValue(bar()->maximum() / 2);
  settleLayout();
  const int scrolledTo = bar()->value();
  std::vector<Widget> out, in;
  // Rows cut by an edge go to `out`, but only its first and last are used below, the rows furthest
  // from the view.
  for (const Widget& row : rows_)
    (showsWhole(row) ? in : out).push_back(row);
  ASSERT_FALSE(in.empty());
  ASSERT_FALSE(out.empty());
  scroll_->setFocus();

  // The two rows are scrolled away and the form is hidden, so no candidate qualifies.
  EXPECT_FALSE(focusFirstInView({out.front(), out.back(), form_}));
  EXPECT_TRUE(scroll_->hasFocus()) << "none shows: the focus stays";
  // The order of the candidates decides, not their place on screen: the first is out of view, so
  // in.back() wins although in.front() stands above it.
  EXPECT_TRUE(focusFirstInView({out.front(), in.back(), in.front()}));
  EXPECT_TRUE(in.back()->hasFocus());
  // The list holds the focus through its row, a descendant.
  EXPECT_TRUE(holdsFocus(list_));
  EXPECT_FALSE(holdsFocus(form_));
  EXPECT_EQ(bar()->value(), scrolledTo);
}

}  // namespace
}  // namespace zanfo::ui

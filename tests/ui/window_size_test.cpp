// Scroll views and the window's minimum size, laid out for real, offscreen.
#include <gtest/gtest.h>

#include <QLayout>
#include <QMenuBar>
#include <cmath>

#include "support/layout_check.h"
#include "ui/elements.h"
#include "ui/menus.h"
#include "ui/sizing.h"
#include "ui/stacks.h"
#include "ui/styling.h"
#include "ui/text.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

using test_support::layoutFaults;
using test_support::settleLayout;

// Allows 2 levels of difference per channel, since a fraction may round either way: 0.1 * 255 is
// 25.5, which can end up as 25 or 26. Alpha is not compared.
bool sameColour(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 3 && std::abs(a.green() - b.green()) < 3 &&
         std::abs(a.blue() - b.blue()) < 3;
}

TEST(ScrollViewTest, ShowsTheBackgroundBehindIt) {
  const Widget screen = verticalStack(0);
  setBackgroundColor(screen, Color{0.1, 0.2, 0.3, 1});
  const Widget scroll = scrollView();
  const Widget list = verticalStack(0);
  addChild(list, label("one result"));
  setScrollContent(scroll, list);
  addChild(screen, scroll);
  matchParentWidth(scroll);
  // Lets the view take the window's spare height, so that there is empty space below its single
  // label to sample.
  setHugging(scroll, kHuggingLowest);
  const auto window = createWindow("test", 300, 200);
  setWindowBody(*window, screen);
  window->show();
  // Positions and pixels mean something only once the window is shown and its layout has settled.
  settleLayout();

  const QImage shot = window->grab().toImage();
  // Samples the middle of the view, 5 pixels above its bottom edge and away from the label at the
  // top. The point is mapped to window coordinates because the whole window is grabbed.
  const QPoint inView =
      scroll->mapTo(window.get(), QPoint(scroll->width() / 2, scroll->height() - 5));
  EXPECT_TRUE(sameColour(shot.pixelColor(inView), QColor::fromRgbF(0.1f, 0.2f, 0.3f)))
      << shot.pixelColor(inView).name().toStdString();

  // Given a colour of its own, the view shows that.
  setBackgroundColor(scroll, Color{0.9, 0.8, 0.7, 1});
  settleLayout();
  // Grabbed afresh, as the earlier image is a copy and does not follow the new colour.
  EXPECT_TRUE(
      sameColour(window->grab().toImage().pixelColor(inView), QColor::fromRgbF(0.9f, 0.8f, 0.7f)));
}

TEST(ScrollViewTest, IsNoNarrowerThanItsContentUnlessGivenAWidth) {
  const Widget scroll = scrollView();
  const Widget content = verticalStack(0);
  const Widget wide = label("a title that has to show whole, all of it, on one line");
  addChild(content, wide);
  setScrollContent(scroll, content);
  EXPECT_GE(scroll->minimumSizeHint().width(), wide->sizeHint().width());

  // A width set from outside wins.
  const Widget pane = scrollView();
  // Set before the content goes in, so the test fails if installing a wider label raises the
  // minimum past 80.
  setWidth(pane, 80);
  const Widget tree = verticalStack(0);
  addChild(tree, label("a database name longer than the pane"));
  setScrollContent(pane, tree);
  EXPECT_EQ(pane->minimumWidth(), 80);
  EXPECT_EQ(pane->maximumWidth(), 80);
}

TEST(WindowSizeTest, MinimumFitsTheLargestScreenShownOrHidden) {
  const Widget root = verticalStack(0);
  // A scrolling screen whose title is wide, and a fixed one that is tall.
  const Widget wideScreen = scrollView();
  const Widget wideContent = verticalStack(0);
  // The two 300s are the side insets, which give the 600 expected below in addition to the title's
  // width.
  setInsets(wideContent, {10, 300, 10, 300});
  const Widget title = label("Zanfo");
  setFontSize(title, 38);
  addChild(wideContent, title);
  setScrollContent(wideScreen, wideContent);
  const Widget tallScreen = verticalStack(0);
  // Three blocks of 150 make this screen 450 high, the larger height of the two.
  for (int i = 0; i < 3; ++i) {
    const Widget block = verticalStack(0);
    setHeight(block, 150);
    addChild(tallScreen, block);
  }
  addChild(root, wideScreen);
  addChild(root, tallScreen);
  for (const Widget& screen : {wideScreen, tallScreen})
    matchParentWidth(screen);
  // Hidden while the minimum is computed, which shows that a screen not on display still counts.
  setHidden(tallScreen, true);

  // Starts smaller than either screen needs, so the checks pass only if the minimum is really
  // raised.
  const auto window = createWindow("test", 200, 100);
  setWindowBody(*window, root);
  installStandardMenus(*window);
  // Called after the body and the menus are in place, because the expected height includes the
  // menu bar.
  fitMinimumSizeToScreens(*window);
  const int bar = window->findChild<QMenuBar*>()->sizeHint().height();
  EXPECT_GE(window->minimumWidth(), 600 + title->sizeHint().width());
  EXPECT_GE(window->minimumHeight(), 450 + bar);

  // At that size neither screen squeezes its widgets.
  window->resize(window->minimumSize());
  window->show();
  // Shows exactly one screen per pass: the wide one first, then the tall one.
  for (const bool tallShown : {false, true}) {
    setHidden(wideScreen, tallShown);
    setHidden(tallScreen, !tallShown);
    settleLayout();
    // Switching screens must not make the window grow, which it would if one of them needed more
    // than the computed minimum.
    EXPECT_EQ(window->size(), window->minimumSize());
    const auto faults = layoutFaults(*window);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
}

// The counterpart to the test above: it makes sure layoutFaults does report squeezed texts, as
// otherwise an empty list would prove nothing.
TEST(LayoutCheckTest, FindsTextsSqueezedBelowTheirWidth) {
  const Widget narrow = horizontalStack(4);
  // Two long labels share 60 points less the spacing of 4, so at most 56 for both, although the
  // window itself is 300 wide.
  setWidth(narrow, 60);
  const Widget title = label("a title far wider than sixty points");
  const Widget after = label("and a second text as wide");
  addChild(narrow, title);
  addChild(narrow, after);
  const Widget column = verticalStack(0);
  addChild(column, narrow);
  const auto window = createWindow("test", 300, 100);
  setWindowBody(*window, column);
  window->show();
  settleLayout();
  const auto faults = layoutFaults(*window);
  ASSERT_FALSE(faults.empty());
  // The faults are joined so that each text can be looked for without relying on their order or
  // number.
  std::string all;
  for (const std::string& fault : faults)
    all += fault + "\n";
  EXPECT_NE(all.find("\"a title far wider than sixty points\" squeezed"), std::string::npos) << all;
  EXPECT_NE(all.find("\"and a second text as wide\" squeezed"), std::string::npos) << all;
}

}  // namespace
}  // namespace zanfo::ui

/*
 * Checks how a scroll position is held inside its content and how requests to show a line or
 * column move it. The content height comes from the line cache and the visible area from
 * setViewport; the vertical limit is the first minus the second, but not below 0. Positions are
 * compared exactly, which works because whole and half pixels are exact in a double.
 */
#include "editor/core/viewport/scroll.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zanfo::editor {
namespace {

// 100 lines of 21 pixels (2100 in all) seen through an 800 × 600 area: scrollTop lies in
// [0, 1500].
struct ScrollFixture {
  ScrollFixture() : scroll(cache) {
    cache.setTotalLines(100);
    scroll.setViewport(800, 600);
  }
  // Must stay declared before scroll: members are built in declaration order, and the controller
  // is constructed from this cache. It also sees later changes to the cache.
  LineHeightCache cache{21};
  ScrollController scroll;
};

TEST(ScrollController, ScrollingIsHeldInsideTheContent) {
  const struct {
    double to;
    double expected;
  } cases[] = {
      {-50, 0},
      {0, 0},
      {500, 500},
      {1500, 1500},
      {5000, 1500},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 1500},
  };
  for (const auto& c : cases) {
    ScrollFixture f;
    f.scroll.scrollTo(c.to);
    EXPECT_EQ(f.scroll.scrollTop(), c.expected) << "to " << c.to;
  }

  ScrollFixture f;
  // scrollBy takes the horizontal distance first, while ScrollPosition lists the top first. The
  // second step would reach 2000 and stops at 1500; the step back from there would reach -500 and
  // stops at 0.
  f.scroll.scrollBy(0, 1000);
  f.scroll.scrollBy(0, 1000);
  EXPECT_EQ(f.scroll.position(), (ScrollPosition{1500, 0}));
  f.scroll.scrollBy(0, -2000);
  EXPECT_EQ(f.scroll.scrollTop(), 0);
}

TEST(ScrollController, RevealPutsTheLineAtTheTopCentreOrBottom) {
  const struct {
    std::int64_t line;
    std::string position;
    double expected;
  } cases[] = {
      {50, "top", 1050},
      {50, "center", 760.5},  // 1050 − (600 − 21) / 2
      {50, "bottom", 471},    // 1050 − 600 + 21
      {0, "top", 0},
      {0, "center", 0},
      {0, "bottom", 0},
      {99, "top", 1500},
      {99, "center", 1500},
      {99, "bottom", 1500},
      {120, "top", 1500},
      {-4, "top", 0},
      // Any other text only clamps; the start position is 300.
      {50, "Center", 300},
      {50, "middle", 300},
      {50, "", 300},
  };
  for (const auto& c : cases) {
    ScrollFixture f;
    // A start away from both limits tells a position left alone from one clamped to 0 or 1500.
    f.scroll.scrollTo(300);
    f.scroll.revealLine(c.line, c.position);
    EXPECT_EQ(f.scroll.scrollTop(), c.expected) << c.line << " " << c.position;
  }
}

TEST(ScrollController, EnsureVisibleScrollsAsLittleAsShowsTheWholeLine) {
  // From 300 the area shows the pixels [300, 900): lines 15 to 41 whole, 14 and 42 in part.
  const struct {
    std::int64_t line;
    double expected;
  } cases[] = {
      {20, 300}, {15, 300},  {41, 300}, {14, 294},   {42, 303},  // 42 ends at 903
      {0, 0},    {99, 1500}, {-5, 0},   {500, 1500},
  };
  for (const auto& c : cases) {
    ScrollFixture f;
    f.scroll.scrollTo(300);
    f.scroll.ensureLineVisible(c.line);
    EXPECT_EQ(f.scroll.scrollTop(), c.expected) << "line " << c.line;
  }
}

TEST(ScrollController, AResizeHoldsThePositionToTheNewLimit) {
  ScrollFixture f;
  f.scroll.scrollTo(1500);
  f.scroll.setViewport(800, 1000);
  EXPECT_EQ(f.scroll.scrollTop(), 1100);
  f.scroll.setViewport(800, 3000);
  EXPECT_EQ(f.scroll.scrollTop(), 0);
  // After a resize the reveal works with the new height.
  f.scroll.setViewport(800, 300);
  f.scroll.revealLine(50, "center");
  EXPECT_EQ(f.scroll.scrollTop(), 1050 - (300 - 21) / 2.0);
  f.scroll.ensureLineVisible(70);
  EXPECT_EQ(f.scroll.scrollTop(), 70 * 21 + 21 - 300);
}

TEST(ScrollController, BeforeTheFirstResizeTheWholeContentIsScrollable) {
  LineHeightCache cache(21);
  cache.setTotalLines(100);
  ScrollController scroll(cache);
  scroll.scrollTo(5000);
  // The area is still 0 high, so nothing is subtracted from the content.
  EXPECT_EQ(scroll.scrollTop(), 2100);
}

TEST(ScrollController, ChangingTheContentDoesNotClampUntilTheNextScroll) {
  ScrollFixture f;
  f.scroll.scrollTo(1500);
  f.cache.setTotalLines(10);
  EXPECT_EQ(f.scroll.scrollTop(), 1500);
  // Even a scroll by nothing clamps: ten lines are 210 pixels, less than the 600 shown, so the
  // limit is 0.
  f.scroll.scrollBy(0, 0);
  EXPECT_EQ(f.scroll.scrollTop(), 0);
}

TEST(ScrollController, HorizontalScrolling) {
  ScrollFixture f;
  // Without a content width clamping pins the left edge to 0 ...
  f.scroll.scrollBy(50, 0);
  EXPECT_EQ(f.scroll.scrollLeft(), 0);
  // ... but keeping a column in view does not clamp.
  f.scroll.ensureColumnVisible(900, 8);
  EXPECT_EQ(f.scroll.scrollLeft(), 116);  // 900 − 800 + 16
  f.scroll.ensureColumnVisible(500, 8);
  EXPECT_EQ(f.scroll.scrollLeft(), 116);
  // Pixel 120 is already inside [116, 916) but closer than two characters to the left edge, so the
  // offset becomes 120 − 16. For 10 the same sum gives -6, which is held at 0.
  f.scroll.ensureColumnVisible(120, 8);
  EXPECT_EQ(f.scroll.scrollLeft(), 104);
  f.scroll.ensureColumnVisible(10, 8);
  EXPECT_EQ(f.scroll.scrollLeft(), 0);

  f.scroll.setMaxScrollWidth(2000);
  f.scroll.scrollBy(5000, 0);
  EXPECT_EQ(f.scroll.scrollLeft(), 1200);
  f.scroll.scrollBy(-300, 0);
  EXPECT_EQ(f.scroll.scrollLeft(), 900);
}

}  // namespace
}  // namespace zanfo::editor

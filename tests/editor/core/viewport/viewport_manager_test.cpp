#include "editor/core/viewport/viewport_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace zanfo::editor {
namespace {

// As the view model sets it up: a line count, the base height of the built-in themes, a size.
void setUp(ViewportManager& viewport, std::int64_t lines, double width = 800, double height = 600) {
  viewport.setTotalLines(lines);
  viewport.lineHeightCache.setBaseLineHeight(21);
  viewport.update(width, height);
}

TEST(ViewportManager, ANewViewportShowsItsOneLine) {
  ViewportManager viewport;
  EXPECT_EQ(viewport.widthPx(), 800);
  EXPECT_EQ(viewport.heightPx(), 600);
  viewport.lineHeightCache.setBaseLineHeight(21);
  EXPECT_EQ(viewport.getVisibleRange(), (LineRange{0, 1}));
  EXPECT_EQ(viewport.getLinesPerPage(), 27);
  // The controller's visible area is 0 × 0 until the first update.
  EXPECT_EQ(viewport.scroll.viewportHeight(), 0);
}

TEST(ViewportManager, TheVisibleRangeHasTenLinesOfOverscanOnEachSide) {
  const struct {
    std::int64_t lines;
    double height;
    double scrollTop;
    LineRange expected;
  } cases[] = {
      {1000, 600, 0, {0, 39}},                                         // lines 0 to 28 show
      {1000, 600, 2100, {90, 139}},  {1000, 600, 20400, {961, 1000}},  // the bottom
      {1000, 600, 1e9, {961, 1000}}, {1000, 300, 0, {0, 25}},  // after a resize to half the height
      {1000, 300, 2100, {90, 125}},  {20, 600, 0, {0, 20}},
      {0, 600, 0, {0, 0}},           {1, 0, 0, {0, 1}},
  };
  for (const auto& c : cases) {
    ViewportManager viewport;
    setUp(viewport, c.lines, 800, c.height);
    viewport.scroll.scrollTo(c.scrollTop);
    EXPECT_EQ(viewport.getVisibleRange(), c.expected)
        << c.lines << " lines, " << c.height << " high, at " << c.scrollTop;
  }
}

TEST(ViewportManager, HiddenLinesKeepTheirPlaceButAreNotListed) {
  ViewportManager viewport;
  setUp(viewport, 8);
  viewport.setHiddenLines({2, 3, 4, 7, 40});
  EXPECT_EQ(viewport.getVisibleRange(), (LineRange{0, 8}));
  EXPECT_EQ(viewport.getVisibleLineNumbers(), (std::vector<std::int64_t>{0, 1, 5, 6}));
  viewport.setHiddenLines({});
  EXPECT_EQ(viewport.getVisibleLineNumbers().size(), 8u);

  // Scrolled into a long document: hidden lines before, inside and after the range.
  ViewportManager scrolled;
  setUp(scrolled, 1000, 800, 105);  // five lines high
  scrolled.scroll.scrollTo(21 * 100);
  scrolled.setHiddenLines({-4, 3, 89, 90, 91, 95, 96, 105, 106, 116, 500});
  EXPECT_EQ(scrolled.getVisibleRange(), (LineRange{90, 116}));
  const std::vector<std::int64_t> expected = {92,  93,  94,  97,  98,  99,  100, 101, 102, 103,
                                              104, 107, 108, 109, 110, 111, 112, 113, 114, 115};
  EXPECT_EQ(scrolled.getVisibleLineNumbers(), expected);
}

TEST(ViewportManager, LinesPerPageIsOneLessThanFitsAndAtLeastOne) {
  const struct {
    double height;
    double base;
    std::int64_t expected;
  } cases[] = {
      {600, 21, 27},
      {300, 21, 13},
      {42, 21, 1},
      {30, 21, 1},
      {0, 21, 1},
      {-100, 21, 1},
      {std::numeric_limits<double>::quiet_NaN(), 21, 1},
      {1e300, 21, std::numeric_limits<std::int32_t>::max()},
      // A base height that is not positive divides nothing.
      {600, 0, 1},
      {600, -21, 1},
  };
  for (const auto& c : cases) {
    ViewportManager viewport;
    viewport.lineHeightCache.setBaseLineHeight(c.base);
    viewport.update(800, c.height);
    EXPECT_EQ(viewport.getLinesPerPage(), c.expected) << c.height << " / " << c.base;
  }
}

TEST(ViewportManager, WithoutABaseHeightEveryLineIsInRangeAndNothingScrolls) {
  ViewportManager viewport;
  viewport.setTotalLines(50);
  viewport.update(800, 600);
  viewport.scroll.scrollBy(0, 400);
  viewport.revealLine(30, "center");
  viewport.ensureLineVisible(40);
  EXPECT_EQ(viewport.scroll.scrollTop(), 0);
  EXPECT_EQ(viewport.getVisibleRange(), (LineRange{0, 50}));
}

TEST(ViewportManager, RevealAndEnsureVisibleMoveItsScrollPosition) {
  ViewportManager viewport;
  setUp(viewport, 100);
  viewport.revealLine(50, "center");
  EXPECT_EQ(viewport.scroll.scrollTop(), 760.5);
  viewport.ensureLineVisible(10);
  EXPECT_EQ(viewport.scroll.scrollTop(), 210);
  viewport.revealLine(99, "bottom");
  EXPECT_EQ(viewport.scroll.scrollTop(), 1500);

  // A document that shrinks is clamped by the next ensureLineVisible, as after every edit.
  viewport.setTotalLines(10);
  EXPECT_EQ(viewport.scroll.scrollTop(), 1500);
  viewport.ensureLineVisible(9);
  EXPECT_EQ(viewport.scroll.scrollTop(), 0);
  EXPECT_EQ(viewport.getVisibleRange(), (LineRange{0, 10}));
}

}  // namespace
}  // namespace zanfo::editor

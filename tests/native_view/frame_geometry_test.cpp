#include "native_view/src/editor_view/frame_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zanfo::native_view {
namespace {

TEST(GutterWidth, MakesRoomForTheDigitsOfTheLineCount) {
  const double cw = 8.4;
  for (const auto& [lines, digits] : std::vector<std::pair<int, int>>{
           {0, 2}, {-5, 2}, {9, 2}, {99, 2}, {100, 3}, {12345, 5}, {2147483647, 10}}) {
    EXPECT_DOUBLE_EQ(gutter_width_for(std::nullopt, lines, cw), digits * cw + 36) << lines;
  }
  EXPECT_DOUBLE_EQ(gutter_width_for(52.5, 100000, cw), 52.5);
}

TEST(HighlightColumns, CountCellsWhereTheRangeLiesInTheText) {
  // é 中 a b: seven bytes, five cells (the ideograph takes two)
  const std::string line =
      "\xc3\xa9\xe4\xb8\xad"
      "ab";
  const CellIndex cells(line);
  const struct {
    int col;
    int len;
    double start;
    double length;
  } cases[] = {
      {5, 1, 3, 1},    // a
      {2, 3, 1, 2},    // the wide character
      {0, 2, 0, 1},    // é alone
      {0, 7, 0, 5},    // the whole line
      {7, 0, 5, 0},    // at the end
      {20, 3, 20, 3},  // beyond the text: byte numbers as they are
      {2, 9, 1, 9},    // the end beyond the text keeps its byte length
      {-1, 3, -1, 3},  // negative numbers are drawn unconverted
      {1, -1, 1, -1},
  };
  for (const auto& c : cases) {
    const ColumnSpan span = highlight_columns(line, cells, c.col, c.len);
    EXPECT_DOUBLE_EQ(span.start, c.start) << c.col << "," << c.len;
    EXPECT_DOUBLE_EQ(span.length, c.length) << c.col << "," << c.len;
  }
}

TEST(WavyUnderline, AlternatesEveryFourPixelsToTheFirstPointAtTheEnd) {
  EXPECT_EQ(wavy_underline_points(0, 20, 10, -100, 1000),
            (std::vector<PathPoint>{{0, 20}, {4, 18}, {8, 20}, {12, 18}}));
  EXPECT_EQ(wavy_underline_points(0, 20, 8, -100, 1000),
            (std::vector<PathPoint>{{0, 20}, {4, 18}, {8, 20}}));
  EXPECT_EQ(wavy_underline_points(5, 20, 0, -100, 1000), (std::vector<PathPoint>{{5, 20}}));
  EXPECT_EQ(wavy_underline_points(5, 20, -3, -100, 1000), (std::vector<PathPoint>{{5, 20}}));
}

TEST(WavyUnderline, AnAbsurdWidthCostsOnlyTheVisiblePart) {
  const auto points = wavy_underline_points(-1e300, 20, 1e301, 0, 800);
  EXPECT_LT(points.size(), 300u);
  const auto wide = wavy_underline_points(0, 20, 1e12, 0, 800);
  ASSERT_GE(wide.size(), 200u);
  EXPECT_LT(wide.size(), 210u);
  EXPECT_EQ(wide[0], (PathPoint{0, 20}));
  EXPECT_EQ(wide[1], (PathPoint{4, 18}));
  EXPECT_GE(wide.back().x, 800);
  // Clipped on the left, the wave keeps its phase.
  const auto right = wavy_underline_points(0, 20, 1000, 400, 800);
  EXPECT_EQ(right.front().x, 396);
  EXPECT_EQ(right.front().y, 18);
}

// The part of a line laid out covers the text area at every offset until the view scrolls past
// the next step, so scrolling within a step lays nothing out again.
TEST(LineWindow, CoversTheTextAreaAndMovesInSteps) {
  const double cw = 8;
  const double area = 400;  // fifty columns
  EXPECT_EQ(line_window(0, area, cw), (LineWindow{0, kLineWindowStep + 8 + 50 + 2}));
  for (double left = 0; left < 200000; left += 37) {
    const LineWindow window = line_window(left, area, cw);
    const auto first_in_view = static_cast<std::int64_t>(left / cw);
    ASSERT_EQ(window.first_column % kLineWindowStep, 0) << left;
    ASSERT_LE(window.first_column, std::max<std::int64_t>(0, first_in_view - 8)) << left;
    ASSERT_GE(window.first_column + window.columns, first_in_view + 50 + 1) << left;
    // The same window for every offset of its step.
    const double step_start = static_cast<double>(window.first_column + 8) * cw;
    if (window.first_column > 0) {
      ASSERT_EQ(line_window(step_start, area, cw), window) << left;
    }
  }
  // Absurd sizes and offsets stay bounded, and a width below 1 counts as 1.
  EXPECT_LE(line_window(1e300, 1e300, cw).columns, 20'000'000);
  EXPECT_EQ(line_window(std::nan(""), area, cw).first_column, 0);
  EXPECT_EQ(line_window(-50, area, cw).first_column, 0);
  EXPECT_EQ(line_window(100, 10, 0).first_column, kLineWindowStep * ((100 - 8) / kLineWindowStep));
}

}  // namespace
}  // namespace zanfo::native_view

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/text_cells.h"

namespace zanfo::native_view {

// The arithmetic of a frame, apart from the painting so that it can be checked on its own.

// The number of digits the gutter makes room for: those of total_lines, at least 2.
int gutter_digits(std::int32_t total_lines);

// The fixed width when set, else digits x char_width + 36.
double gutter_width_for(std::optional<double> fixed, std::int32_t total_lines, double char_width);

// Where a find highlight lies on its line, in cells of the grid (base/text_cells.h), cells being
// the index of text. A byte range inside the text is counted in cells; a start or end beyond the
// text keeps its byte number.
struct ColumnSpan {
  double start = 0;
  double length = 0;
};
ColumnSpan highlight_columns(std::string_view text, const CellIndex& cells, std::int32_t col,
                             std::int32_t len);

// The columns (cells) of a line to lay out while the text area, area_width wide, starts
// scroll_left into the lines: from a multiple of kLineWindowStep at or a few columns before the
// first column in view, for as many columns as keep the area covered until the view scrolls past
// the next multiple. So a long line costs what shows, and scrolling within a step lays out nothing.
inline constexpr std::int64_t kLineWindowStep = 64;
struct LineWindow {
  std::int64_t first_column = 0;
  std::int64_t columns = 0;
  friend bool operator==(const LineWindow&, const LineWindow&) = default;
};
LineWindow line_window(double scroll_left, double area_width, double char_width);

struct PathPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

// The points of a wavy underline of width w whose bottom is yb: from (x, yb), every 4 px to the
// right, alternating yb - 2 and yb, up to the first point at or beyond x + w. Only the points
// that can show between clip_left and clip_right are answered (with one more on each side), so
// an absurdly wide mark costs no more than the view is wide.
std::vector<PathPoint> wavy_underline_points(double x, double yb, double w, double clip_left,
                                             double clip_right);

}  // namespace zanfo::native_view

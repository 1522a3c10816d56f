#include "native_view/src/editor_view/frame_geometry.h"

#include <algorithm>
#include <cmath>

namespace zanfo::native_view {
namespace {

constexpr double kWaveStep = 4;
constexpr double kWaveHeight = 2;
// Columns laid out before the first in view, for glyphs that reach back over their cell.
constexpr std::int64_t kColumnsBefore = 8;
// No view is wider than this many columns; absurd sizes stop here.
constexpr double kMostColumns = 1e7;

// A count of columns as a whole number from 0 to kMostColumns; not-a-number counts 0.
std::int64_t columns_of(double value) {
  if (!(value > 0)) return 0;
  return static_cast<std::int64_t>(std::min(value, kMostColumns));
}

}  // namespace

int gutter_digits(std::int32_t total_lines) {
  int digits = 1;
  for (std::int32_t rest = total_lines; rest >= 10; rest /= 10)
    ++digits;
  return std::max(digits, 2);
}

double gutter_width_for(std::optional<double> fixed, std::int32_t total_lines, double char_width) {
  if (fixed) return *fixed;
  return gutter_digits(total_lines) * char_width + 36;
}

ColumnSpan highlight_columns(std::string_view text, const CellIndex& cells, std::int32_t col,
                             std::int32_t len) {
  const auto size = static_cast<std::int64_t>(text.size());
  const std::int64_t start = col;
  const std::int64_t end = start + len;
  ColumnSpan span{static_cast<double>(col), static_cast<double>(len)};
  // Negative numbers never come from the host; they are drawn unconverted.
  if (start >= 0 && start <= size) span.start = static_cast<double>(cells.cellsBefore(text, start));
  if (start >= 0 && len >= 0 && end <= size) {
    span.length =
        static_cast<double>(cells.cellsBefore(text, end) - cells.cellsBefore(text, start));
  }
  return span;
}

LineWindow line_window(double scroll_left, double area_width, double char_width) {
  const double cw = std::isfinite(char_width) && char_width >= 1 ? char_width : 1;
  const std::int64_t first_in_view = columns_of(std::floor(scroll_left / cw));
  const std::int64_t first =
      std::max<std::int64_t>(0, first_in_view - kColumnsBefore) / kLineWindowStep * kLineWindowStep;
  // Up to the next multiple the first column in view can be kLineWindowStep + kColumnsBefore
  // columns on from first; the area spans the rest, and a column is kept on each side.
  const std::int64_t columns =
      kLineWindowStep + kColumnsBefore + columns_of(std::ceil(area_width / cw)) + 2;
  return {first, columns};
}

std::vector<PathPoint> wavy_underline_points(double x, double yb, double w, double clip_left,
                                             double clip_right) {
  std::vector<PathPoint> points;
  const auto point = [&](double k) {
    const bool raised = std::fmod(k, 2) == 1;
    points.push_back({x + kWaveStep * k, raised ? yb - kWaveHeight : yb});
  };
  if (!std::isfinite(x) || !std::isfinite(yb) || !(w > 0)) {
    point(0);
    return points;
  }
  const double last = std::ceil(w / kWaveStep);
  const double from = std::min(last, std::max(0.0, std::floor((clip_left - x) / kWaveStep) - 1));
  const double to = std::min(last, std::ceil((clip_right - x) / kWaveStep) + 1);
  // Counted apart from k: far from 0 a float no longer grows by 1.
  const double window = std::ceil((clip_right - clip_left) / kWaveStep) + 4;
  const double count = std::min(to - from, window);
  point(from);
  for (double i = 1; i <= count; ++i)
    point(from + i);
  return points;
}

}  // namespace zanfo::native_view

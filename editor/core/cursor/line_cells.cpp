/*
 * Converts between byte columns of a line and screen cells, in both directions. The two public
 * methods answer 0 at once for anything at or before the line's start and pass the rest as a
 * callback to withIndex, which supplies the line's text with a matching cell index. For long lines
 * that index lives in lines_, the one state shared between calls.
 */
#include "editor/core/cursor/line_cells.h"

#include <cmath>

namespace zanfo::editor {
namespace {

std::int64_t columnNearCellOf(std::string_view text, const CellIndex& index, double cell) {
  // An exact half goes to the even neighbour (the default rounding mode).
  const double nearest = std::nearbyint(cell);
  // Also catches an infinite cell, which the integer cast below could not take.
  if (nearest >= static_cast<double>(index.cellCount())) {
    return static_cast<std::int64_t>(text.size());
  }
  const auto boundary = static_cast<std::int64_t>(nearest);
  const std::int64_t column = index.clusterAtCell(text, boundary);
  const std::int64_t start = index.cellsBefore(text, column);
  if (start == boundary) return column;
  // The nearest cell edge lies inside a wide cluster: the nearer of its own edges.
  const std::int64_t end = clusterEnd(text, column);
  // For a cluster spanning cells 4 to 6, a cell of 5.0 is not past the middle and gives its start;
  // 5.2 gives its end.
  const auto width = static_cast<double>(index.cellsBefore(text, end) - start);
  return cell > static_cast<double>(start) + width / 2 ? end : column;
}

}  // namespace

template <typename Use>
auto LineCells::withIndex(const TextBuffer& buffer, std::int64_t line, Use use) {
  const std::string_view text = buffer.getLineView(line);
  if (text.size() <= kShortLine) return use(text, CellIndex(text));
  const CellIndex& index = lines_.of(
      buffer, line, [](std::string_view made) { return CellIndex(made); },
      [](CellIndex& kept, std::string_view now, const TextDifference& difference) {
        kept = CellIndex(now, kept, difference);
      });
  return use(text, index);
}

std::int64_t LineCells::cellOf(const TextBuffer& buffer, std::int64_t line, std::int64_t column) {
  if (column <= 0) return 0;
  return withIndex(buffer, line, [column](std::string_view text, const CellIndex& index) {
    return index.cellsBefore(text, column);
  });
}

std::int64_t LineCells::columnNearCell(const TextBuffer& buffer, std::int64_t line, double cell) {
  // Written as a negation so that NaN also gives 0.
  if (!(cell > 0)) return 0;
  return withIndex(buffer, line, [cell](std::string_view text, const CellIndex& index) {
    return columnNearCellOf(text, index, cell);
  });
}

}  // namespace zanfo::editor

/*
 * Turns the view's cells plus a margin into a column range of one long line, and tells whether a
 * range coloured earlier still covers the range needed now.
 */
#include "editor/view_model/line_parts.h"

#include <algorithm>

namespace zanfo::editor {

LineParts::LineParts(std::int64_t firstCell, std::int64_t endCell, const CursorManager& cells)
    : firstCell_(firstCell), endCell_(endCell), cells_(&cells) {}

std::optional<LinePart> LineParts::around(std::int64_t line, std::int64_t length,
                                          std::int64_t margin) const {
  if (cells_ == nullptr || length <= kLongLineBytes) return std::nullopt;
  const auto near = [&](std::int64_t cell) {
    return cells_->columnNearCell(line, static_cast<double>(cell));
  };
  const std::int64_t start = near(std::max<std::int64_t>(firstCell_ - margin, 0));
  const std::int64_t end = near(endCell_ + margin);
  if (start == 0 && end >= length) return std::nullopt;
  return LinePart{start, end, cells_->cellOf(line, start), cells_->cellOf(line, length)};
}

std::optional<LinePart> LineParts::needed(std::int64_t line, std::int64_t length) const {
  return around(line, length, kNeededMarginCells);
}

// For shown cells 2000 to 2100 this reaches from 976 to 3124, needed from 1744 to 2356: 768 cells
// of scrolling to spare.
std::optional<LinePart> LineParts::made(std::int64_t line, std::int64_t length) const {
  return around(line, length, kMadeMarginCells);
}

bool LineParts::covers(const std::optional<LinePart>& part, const std::optional<LinePart>& needed) {
  if (!part) return true;
  // When needed is empty the whole line must be coloured, which no part can cover.
  return needed && part->start <= needed->start && part->end >= needed->end;
}

}  // namespace zanfo::editor

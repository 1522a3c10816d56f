#include "editor/core/viewport/viewport_manager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "base/module_set_up.h"
#include "editor/core/viewport/shown_rows.h"

namespace zanfo::editor {

ViewportManager::ViewportManager() : lineHeightCache(), scroll(lineHeightCache) {}

void ViewportManager::update(double widthPx, double heightPx) {
  _widthPx = widthPx;
  _heightPx = heightPx;
  scroll.setViewport(widthPx, heightPx);
}

void ViewportManager::setTotalLines(std::int64_t count) {
  _totalLines = std::max<std::int64_t>(0, count);
  updateRows();
}

void ViewportManager::setHiddenLines(HiddenLines lines) {
  _hiddenLines = std::move(lines);
  updateRows();
}

void ViewportManager::updateRows() {
  // Hidden numbers outside the lines (left behind by an edit) take no row either way.
  lineHeightCache.setTotalLines(_totalLines - _hiddenLines.countIn(0, _totalLines));
}

std::int64_t ViewportManager::rowOf(std::int64_t line) const {
  return rowOfLine(_hiddenLines, line);
}

LineRange ViewportManager::getVisibleRange() const {
  const double scrollTop = scroll.scrollTop();
  const std::int64_t first = lineHeightCache.getLineAtY(scrollTop);
  const std::int64_t last = lineHeightCache.getLineAtY(scrollTop + _heightPx);
  return {std::max<std::int64_t>(0, first - kViewportOverscanLines),
          std::min(_totalLines, last + 1 + kViewportOverscanLines)};
}

std::vector<std::int64_t> ViewportManager::getVisibleLineNumbers() const {
  const LineRange range = getVisibleRange();
  std::vector<std::int64_t> lines;
  lines.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, range.lineCount())));
  // Runs of hidden lines are stepped over whole: a screen costs the same whether a few lines
  // are folded or most of a long document.
  const ShownRows rows(_hiddenLines, range.startLine);
  for (std::int64_t line = rows.nextShown(range.startLine); line < range.endLine;
       line = rows.nextShown(line + 1))
    lines.push_back(line);
  return lines;
}

void ViewportManager::revealLine(std::int64_t line, std::string_view position) {
  scroll.revealLine(rowOf(line), position);
}

void ViewportManager::ensureLineVisible(std::int64_t line) {
  scroll.ensureLineVisible(line);
}

std::int64_t ViewportManager::getLinesPerPage() const {
  const double base = lineHeightCache.baseLineHeight();
  // Without a base height no whole line is known to fit.
  if (base <= 0) return 1;
  const double lines = std::floor(_heightPx / base) - 1;
  if (!(lines > 1)) return 1;
  constexpr auto most = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int64_t>(std::min(lines, most));
}

void initCoreViewportViewportManager() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the overscan is a compile-time constant.
  setUpModuleOnce(setUp, "initCoreViewportViewportManager");
}

}  // namespace zanfo::editor

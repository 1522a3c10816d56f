#include "editor/core/viewport/line_height.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/module_set_up.h"

namespace zanfo::editor {
namespace {

// A height the geometry can add up: negative, infinite or undefined heights count as 0, so that
// the prefix sums never decrease and no query divides by something that is not a height.
double usableHeight(double height) {
  return std::isfinite(height) && height > 0 ? height : 0;
}

}  // namespace

LineHeightCache::LineHeightCache(double baseLineHeight)
    : _baseLineHeight(usableHeight(baseLineHeight)) {}

void LineHeightCache::setBaseLineHeight(double height) {
  _baseLineHeight = usableHeight(height);
  _cumDirty = true;
}

void LineHeightCache::setTotalLines(std::int64_t count) {
  _totalLines = std::max<std::int64_t>(0, count);
  _cumDirty = true;
}

double LineHeightCache::getLineHeight(std::int64_t line) const {
  const auto found = _overrides.find(line);
  return found == _overrides.end() ? _baseLineHeight : found->second;
}

double LineHeightCache::getLineTop(std::int64_t line) const {
  if (_overrides.empty()) return static_cast<double>(line) * _baseLineHeight;
  ensureCumSums();
  if (line <= 0) return 0;
  if (line >= _totalLines) return _cumSums.back();
  return _cumSums[static_cast<std::size_t>(line)];
}

double LineHeightCache::getTotalHeight() const {
  if (_overrides.empty()) return static_cast<double>(_totalLines) * _baseLineHeight;
  ensureCumSums();
  return _cumSums.back();
}

std::int64_t LineHeightCache::getLineAtY(double y) const {
  if (!(y > 0)) return 0;
  const std::int64_t lastLine = std::max<std::int64_t>(0, _totalLines - 1);
  if (_overrides.empty()) {
    // Every line has its top at 0 when the base height is 0: y lies past all of them.
    if (_baseLineHeight == 0) return lastLine;
    // Compared as a float first: a y far past the content must not overflow the conversion.
    const double line = std::floor(y / _baseLineHeight);
    return line >= static_cast<double>(lastLine) ? lastLine : static_cast<std::int64_t>(line);
  }
  ensureCumSums();
  std::int64_t low = 0;
  std::int64_t high = _totalLines - 1;
  while (low < high) {
    const std::int64_t mid = (low + high + 1) >> 1;
    if (_cumSums[static_cast<std::size_t>(mid)] <= y) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return low;
}

void LineHeightCache::setWrapped(std::int64_t line, std::int64_t visualLineCount) {
  if (visualLineCount <= 1) {
    clearOverride(line);
    return;
  }
  setOverride(line, _baseLineHeight * static_cast<double>(visualLineCount));
}

void LineHeightCache::setCodeLens(std::int64_t line, double extraHeight) {
  setOverride(line, _baseLineHeight + extraHeight);
}

void LineHeightCache::clearOverride(std::int64_t line) {
  _overrides.erase(line);
  _cumDirty = true;
}

void LineHeightCache::clearAllOverrides() {
  _overrides.clear();
  _cumDirty = true;
}

void LineHeightCache::setOverride(std::int64_t line, double height) {
  _overrides[line] = usableHeight(height);
  _cumDirty = true;
}

void LineHeightCache::ensureCumSums() const {
  if (!_cumDirty) return;
  const std::int64_t lineCount = _totalLines;
  // resize keeps the array's storage when the line count is unchanged.
  _cumSums.resize(static_cast<std::size_t>(lineCount) + 1);
  double* sums = _cumSums.data();
  sums[0] = 0;
  // Runs of lines without an override between the overrides: each run's tops follow from its
  // first top by multiplication, a loop without a chain of additions through it.
  std::int64_t line = 0;
  auto fillBaseRun = [&](std::int64_t end) {
    const double runTop = sums[line];
    for (std::int64_t k = 1; line + k <= end; ++k)
      sums[line + k] = runTop + static_cast<double>(k) * _baseLineHeight;
    line = end;
  };
  for (auto it = _overrides.lower_bound(0); it != _overrides.end() && it->first < lineCount; ++it) {
    fillBaseRun(it->first);
    sums[line + 1] = sums[line] + it->second;
    ++line;
  }
  fillBaseRun(lineCount);
  _cumDirty = false;
}

void initCoreViewportLineHeight() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the class keeps no module state.
  setUpModuleOnce(setUp, "initCoreViewportLineHeight");
}

}  // namespace zanfo::editor

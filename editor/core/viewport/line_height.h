#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace zanfo::editor {

// The pixel height of every line: one base height for all lines, and per-line overrides for a
// line that takes several visual rows or carries an extra band. Lines count from 0.
//
// Invariants: no height is negative or non-finite (such inputs count as 0), so line tops never
// decrease from one line to the next. An override holds an absolute height, fixed when it was
// set: a later change of the base height does not rescale it. While there is no override every
// query is arithmetic and the prefix sums are never built.
class LineHeightCache {
 public:
  explicit LineHeightCache(double baseLineHeight = 0);

  void setBaseLineHeight(double height);
  // A negative count counts as 0.
  void setTotalLines(std::int64_t count);

  double getLineHeight(std::int64_t line) const;
  // Without overrides line × base height for any line; with overrides held to [0, total height].
  double getLineTop(std::int64_t line) const;
  double getTotalHeight() const;
  // The last line whose top is not below y: 0 for y ≤ 0 (or not a number), the last line for a y
  // past the content. With a base height of 0 and no override every line's top is 0.
  std::int64_t getLineAtY(double y) const;

  // A count of 1 or less removes the line's override; more sets it to base × count.
  void setWrapped(std::int64_t line, std::int64_t visualLineCount);
  // base + extraHeight, replacing any earlier override of the line.
  void setCodeLens(std::int64_t line, double extraHeight);
  void clearOverride(std::int64_t line);
  void clearAllOverrides();

  double baseLineHeight() const { return _baseLineHeight; }
  std::int64_t totalLines() const { return _totalLines; }
  bool hasOverrides() const { return !_overrides.empty(); }

 private:
  void setOverride(std::int64_t line, double height);
  // Rebuilds the prefix sums after a change; entry i is the top of line i, the last entry the
  // total height.
  void ensureCumSums() const;

  double _baseLineHeight;
  // Ordered, so that the prefix sums are built in one walk beside the lines.
  std::map<std::int64_t, double> _overrides;
  std::int64_t _totalLines = 0;
  mutable std::vector<double> _cumSums;
  mutable bool _cumDirty = true;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreViewportLineHeight();

}  // namespace zanfo::editor

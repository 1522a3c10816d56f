/*
 * Orders text positions and builds, compares and joins selection ranges. comparePositions is the
 * base: normalizeSelection uses it to put the earlier end first, and mergeSelections to pick the
 * outer ends. The overlap test compares the fields directly and relies on both ranges already
 * having their start not after their end.
 */
#include "editor/core/cursor/selection.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {

namespace {

TextPosition startOf(const SelectionRange& range) {
  return {range.startLine, range.startColumn};
}
TextPosition endOf(const SelectionRange& range) {
  return {range.endLine, range.endColumn};
}

}  // namespace

std::int64_t comparePositions(const TextPosition& a, const TextPosition& b) {
  // Compared rather than subtracted where a difference could overflow: positions of cursors
  // that nobody clamped may hold any value.
  const auto sign = [](std::int64_t x, std::int64_t y) -> std::int64_t {
    // Subtracting values of the same sign cannot overflow: 5 and 3 give 2. The lowest value minus
    // 1 would, so that pair gives -1.
    if ((x >= 0) == (y >= 0)) return x - y;
    return x < y ? -1 : 1;
  };
  if (a.line != b.line) return sign(a.line, b.line);
  return sign(a.column, b.column);
}

SelectionRange normalizeSelection(const TextPosition& anchor, const TextPosition& active) {
  if (comparePositions(anchor, active) <= 0) {
    return {anchor.line, anchor.column, active.line, active.column};
  }
  return {active.line, active.column, anchor.line, anchor.column};
}

bool selectionsOverlap(const SelectionRange& a, const SelectionRange& b) {
  if (a.endLine < b.startLine) return false;
  // Strictly less, so 0:0 to 0:5 overlaps a range starting at 0:5, but not one starting at 0:6.
  if (a.endLine == b.startLine && a.endColumn < b.startColumn) return false;
  if (b.endLine < a.startLine) return false;
  if (b.endLine == a.startLine && b.endColumn < a.startColumn) return false;
  return true;
}

SelectionRange mergeSelections(const SelectionRange& a, const SelectionRange& b) {
  // Start and end are chosen separately, so a range inside the other changes nothing: 0:2 to 0:9
  // with 0:4 to 0:6 stays 0:2 to 0:9.
  const TextPosition start =
      comparePositions(startOf(a), startOf(b)) <= 0 ? startOf(a) : startOf(b);
  const TextPosition end = comparePositions(endOf(a), endOf(b)) >= 0 ? endOf(a) : endOf(b);
  return {start.line, start.column, end.line, end.column};
}

bool isSelectionEmpty(const SelectionRange& selection) {
  return selection.startLine == selection.endLine && selection.startColumn == selection.endColumn;
}

void initCoreCursorSelection() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the functions above are plain functions of their arguments.
  setUpModuleOnce(setUp, "initCoreCursorSelection");
}

}  // namespace zanfo::editor

#pragma once

#include <cstdint>

#include "editor/core/buffer/text_edit.h"

namespace zanfo::editor {

// One selected stretch of text, its end excluded. Ranges made here have their start not after
// their end; a range records no direction: which end the cursor stands at is known only from the
// cursor itself.
struct SelectionRange {
  std::int64_t startLine = 0;
  std::int64_t startColumn = 0;
  std::int64_t endLine = 0;
  std::int64_t endColumn = 0;

  bool operator==(const SelectionRange&) const = default;
};

// Negative when `a` comes first, 0 when equal, positive when `b` comes first. Only the sign
// carries meaning: the value is the difference of the lines, or of the columns on one line.
std::int64_t comparePositions(const TextPosition& a, const TextPosition& b);

// The range from the earlier of the two positions to the later one.
SelectionRange normalizeSelection(const TextPosition& anchor, const TextPosition& active);

// True unless one range ends strictly before the other starts: touching ranges overlap.
bool selectionsOverlap(const SelectionRange& a, const SelectionRange& b);

// From the earlier start to the later end; also covers the gap between ranges that are apart.
SelectionRange mergeSelections(const SelectionRange& a, const SelectionRange& b);

bool isSelectionEmpty(const SelectionRange& selection);

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initCoreCursorSelection();

}  // namespace zanfo::editor

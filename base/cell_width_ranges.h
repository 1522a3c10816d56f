#pragma once

#include <span>

// The code points that take no cell or two cells on screen, as generated from the Unicode data
// (tools/cell_widths/generate.py); read only by base/text_cells.cpp.

namespace zanfo::cell_width_ranges {

struct CodePointRange {
  char32_t first;
  char32_t last;  // inclusive
};

// Ascending, neither overlapping nor touching the other list.
extern const std::span<const CodePointRange> noCell;
extern const std::span<const CodePointRange> twoCells;

}  // namespace zanfo::cell_width_ranges

#pragma once

#include <QString>
#include <QTextLayout>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "native_view/src/text_renderer/utf8_text.h"

namespace zanfo::native_view::text_renderer {

// The grapheme clusters of the part of a line that a layout holds, as base/text_clusters.h
// finds them (the editor places its carets by the same ones): where each starts in the layout's
// string, the cells before it, and how many of the clusters before it are not plain. A plain
// cluster takes one cell and is no tab, so a run of them stands in the grid exactly when it is
// as wide as its cells.
struct LineClusters {
  std::vector<int> starts;  // and the string's length at the end
  std::vector<std::int64_t> cells_before;
  std::vector<int> not_plain_before;

  std::size_t count() const { return starts.size() - 1; }
  // Whether a cluster starts at the string index (the string's end counts).
  bool starts_at(int index) const;
};

// The clusters of the bytes of `line` from `from_byte` (a cluster start) that `decoded` holds.
LineClusters clusters_of(std::string_view line, std::size_t from_byte, const DecodedText& decoded);

// How the glyphs of a laid-out line move into the cells of the grid (base/text_cells.h). The
// text engine sets glyphs at their fonts' own advances, and a fallback font's ideograph or emoji
// is rarely two cells wide; the caret, selections and clicks count cells. So each cluster is
// moved to where its cells begin: a glyph narrower than its cells stands in their middle, one
// wider is narrowed to fit them, so that no glyph reaches into a neighbour's cells and the caret
// after a cluster stands at the edge of its cells.
//
// A placement covers the string indices [start, end) of the line's text and draws what the
// layout put at x (counted from the line's start) at place(x).
struct CellPlacement {
  int start = 0;
  int end = 0;
  double natural_left = 0;
  double cell_left = 0;
  double scale = 1;

  // Where a point laid out at natural x is drawn, from the line's start.
  double place(double x) const { return cell_left + (x - natural_left) * scale; }
};

// The placements of the clusters of the layout's one line, cell_width being the grid's advance:
// consecutive clusters that move alike share one placement, so text that already stands in its
// cells (ASCII in the editor's font) is one placement.
std::vector<CellPlacement> place_in_cells(const LineClusters& clusters, const QTextLayout& layout,
                                          double cell_width);

}  // namespace zanfo::native_view::text_renderer

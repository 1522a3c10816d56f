#pragma once

#include <QString>
#include <QTextLayout>
#include <vector>

namespace zanfo::native_view::text_renderer {

// How the glyphs of a laid-out line move into the cells of the grid (base/text_cells.h). The
// text engine sets glyphs at their fonts' own advances, and a fallback font's ideograph or emoji
// is rarely two cells wide; the caret, selections and clicks count cells. So each grapheme
// cluster is moved to where its characters' cells begin: a glyph narrower than its cells stands
// in their middle, one wider is narrowed to fit them, so that no glyph reaches into a
// neighbour's cells and the caret after a character stands at the edge of its cells.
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

// The placements of the clusters of the layout's one line, text being the layout's text and
// cell_width the grid's advance: consecutive clusters that move alike share one placement, so
// text that already stands in its cells (ASCII in the editor's font) is one placement.
std::vector<CellPlacement> place_in_cells(const QString& text, const QTextLayout& layout,
                                          double cell_width);

}  // namespace zanfo::native_view::text_renderer

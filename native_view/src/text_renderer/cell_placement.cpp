#include "native_view/src/text_renderer/cell_placement.h"

#include <QTextLine>
#include <cmath>
#include <cstdint>

#include "base/text_cells.h"

namespace zanfo::native_view::text_renderer {

std::vector<CellPlacement> place_in_cells(const QString& text, const QTextLayout& layout,
                                          double cell_width) {
  std::vector<CellPlacement> placements;
  const auto length = static_cast<int>(text.size());
  if (length == 0 || layout.lineCount() == 0) return placements;
  const QTextLine line = layout.lineAt(0);
  int start = 0;
  std::int64_t cells_before = 0;
  double start_x = line.cursorToX(0);
  while (start < length) {
    // One cluster: the characters up to the next place a caret may stand.
    int end = start;
    std::int64_t cells = 0;
    do {
      char32_t code_point = text[end].unicode();
      if (text[end].isHighSurrogate() && end + 1 < length && text[end + 1].isLowSurrogate()) {
        code_point = QChar::surrogateToUcs4(text[end], text[end + 1]);
        ++end;
      }
      ++end;
      cells += cellWidth(code_point);
    } while (end < length && !layout.isValidCursorPosition(end));
    const double end_x = line.cursorToX(end);

    // In a right-to-left run the cluster's start is its right edge.
    CellPlacement placement{start, end, std::min(start_x, end_x),
                            static_cast<double>(cells_before) * cell_width, 1};
    const double natural_width = std::abs(end_x - start_x);
    const double cells_width = static_cast<double>(cells) * cell_width;
    if (cells_width > 0 && natural_width > cells_width) {
      placement.scale = cells_width / natural_width;
    } else if (cells_width > 0) {
      placement.cell_left += (cells_width - natural_width) / 2;
    }
    CellPlacement* last = placements.empty() ? nullptr : &placements.back();
    if (last != nullptr && last->scale == 1 && placement.scale == 1 &&
        last->cell_left - last->natural_left == placement.cell_left - placement.natural_left) {
      last->end = end;
    } else {
      placements.push_back(placement);
    }
    start = end;
    start_x = end_x;
    cells_before += cells;
  }
  return placements;
}

}  // namespace zanfo::native_view::text_renderer

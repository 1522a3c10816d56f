#include <cmath>

#include "editor/view_model/editor_view_model.h"
#include "editor/view_model/visible_lines.h"

namespace zanfo::editor {

std::vector<std::int64_t> EditorViewModel::shownLineNumbers() const {
  const double lineHeight = viewport.lineHeightCache.baseLineHeight();
  if (lineHeight <= 0) return {0};
  const auto firstRow = static_cast<std::int64_t>(viewport.scroll.scrollTop() / lineHeight);
  const auto rowsInView = static_cast<std::int64_t>(std::ceil(viewport.heightPx() / lineHeight));
  const std::int64_t fromRow = std::max<std::int64_t>(0, firstRow - kViewportOverscanLines);
  const std::int64_t rows = firstRow - fromRow + rowsInView + 1 + kViewportOverscanLines;

  const std::int64_t lineCount = document.buffer.getLineCount();
  const std::set<std::int64_t>& hidden = viewport.hiddenLines();
  std::vector<std::int64_t> lines;
  lines.reserve(static_cast<std::size_t>(rows));
  auto nextHidden = hidden.lower_bound(lineAtVisualRow(fromRow));
  for (std::int64_t line = lineAtVisualRow(fromRow);
       line < lineCount && static_cast<std::int64_t>(lines.size()) < rows; ++line) {
    if (nextHidden != hidden.end() && *nextHidden == line) {
      ++nextHidden;
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<RenderedLine> EditorViewModel::visibleLines() const {
  return computeVisibleLines({document.buffer, shownLineNumbers(), _gutter, _theme, _tokenProvider},
                             _lineStarts);
}

}  // namespace zanfo::editor

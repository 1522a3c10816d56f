/*
 * Turns the scroll position and view size into the document lines to draw and the horizontal part
 * of them to draw, then into rendered line records. The line numbers and the parts are worked out
 * separately and meet in visibleLineRecords, which goes through _renderedLines while the direct
 * tokenizer's tokens are on and builds new records otherwise. visibleLines flattens those records
 * into plain values.
 */
#include <cmath>

#include "editor/core/viewport/shown_rows.h"
#include "editor/view_model/editor_view_model.h"
#include "editor/view_model/visible_lines.h"

namespace zanfo::editor {

std::vector<std::int64_t> EditorViewModel::shownLineNumbers() const {
  const double lineHeight = viewport.lineHeightCache.baseLineHeight();
  if (lineHeight <= 0) return {0};
  const auto firstRow = static_cast<std::int64_t>(viewport.scroll.scrollTop() / lineHeight);
  const auto rowsInView = static_cast<std::int64_t>(std::ceil(viewport.heightPx() / lineHeight));
  const std::int64_t fromRow = std::max<std::int64_t>(0, firstRow - kViewportOverscanLines);
  // The extra row covers a top row that is partly scrolled away: at height 100, line height 20 and
  // scrollTop 30, rows 1 to 6 show, six rather than five. Near the top, firstRow - fromRow shrinks
  // with the clamp.
  const std::int64_t rows = firstRow - fromRow + rowsInView + 1 + kViewportOverscanLines;

  const std::int64_t lineCount = document.buffer.getLineCount();
  std::vector<std::int64_t> lines;
  lines.reserve(static_cast<std::size_t>(rows));
  const std::int64_t first = lineAtVisualRow(fromRow);
  const ShownRows shown(viewport.hiddenLines(), first);
  for (std::int64_t line = shown.nextShown(first);
       line < lineCount && static_cast<std::int64_t>(lines.size()) < rows;
       line = shown.nextShown(line + 1))
    lines.push_back(line);
  return lines;
}

LineParts EditorViewModel::lineParts() const {
  const double left = viewport.scroll.scrollLeft();
  const double width = viewport.scroll.viewportWidth();
  // A view of no known size, or an unusable scroll, shows every line whole.
  if (!(width > 0) || !(_charWidth > 0) || !std::isfinite(left + width)) return {};
  // Rounded outward so that partly visible cells count: left 25, width 100 and _charWidth 10 give
  // 2 to 13.
  const double first = std::floor(std::max(left, 0.0) / _charWidth);
  const double end = std::ceil((std::max(left, 0.0) + width) / _charWidth);
  // Keeps both casts below within the range of std::int64_t.
  if (!(end < 1e15)) return {};
  return LineParts(static_cast<std::int64_t>(first), static_cast<std::int64_t>(end), cursorManager);
}

std::vector<RenderedLineRecord> EditorViewModel::visibleLineRecords() const {
  const auto make = [&](const std::vector<std::int64_t>& lines,
                        const std::vector<std::optional<LinePart>>& parts) {
    return computeVisibleLines(
        {document.buffer, lines, _gutter, _theme, _tokenProvider, parts, &_longLineTokens},
        _lineStarts);
  };
  const LineParts parts = lineParts();
  const std::vector<std::int64_t> lines = shownLineNumbers();
  const DirectTokenizerState& tokenizer = directTokenizerState();
  if (!tokenizer.tokensOn()) {
    // The engine's tokens come from a provider whose answers nothing here can tell apart.
    std::vector<std::optional<LinePart>> made;
    // One part per line, in the order of the lines, as make takes the two lists side by side.
    for (const std::int64_t line : lines)
      made.push_back(parts.made(line, document.buffer.getLineLength(line)));
    std::vector<RenderedLineRecord> records;
    for (RenderedLine& line : make(lines, made))
      records.push_back(std::make_shared<const RenderedLine>(std::move(line)));
    return records;
  }
  return _renderedLines.linesOf(document.buffer, lines, parts, tokenizer, _theme.foreground, make);
}

std::vector<RenderedLine> EditorViewModel::visibleLines() const {
  std::vector<RenderedLine> lines;
  // The records are shared and const, so each line is copied out.
  for (const RenderedLineRecord& record : visibleLineRecords())
    lines.push_back(*record);
  return lines;
}

std::int64_t EditorViewModel::cellOf(std::int64_t line, std::int64_t column) const {
  return cursorManager.cellOf(line, column);
}

}  // namespace zanfo::editor

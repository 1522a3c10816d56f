// What the host draws on the native view itself, outside the render coordinator's frames: the
// primary cursor, the fast path's selection and the touch platform's plain lines. Every length
// uses the view model's own line height and rows that count only the lines folding leaves shown,
// as the view model scrolls and hit-tests, so all of it lands on the line the frames show.
#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/core/viewport/shown_rows.h"
#include "editor/zorva/editor_poll.h"
#include "editor/zorva/view_model_frame_source.h"

namespace zanfo::editor::zorva {
namespace {

// The top of a row in view pixels.
double rowTop(const EditorViewModel& viewModel, std::int64_t row) {
  return static_cast<double>(row) * lineHeightOf(viewModel) - viewModel.viewport.scroll.scrollTop();
}

// Where a column of a line starts in view pixels: in the cells its characters take, after the
// gutter, less the sideways scroll.
double columnLeft(const EditorViewModel& viewModel, std::int64_t line, std::int64_t column) {
  return static_cast<double>(viewModel.cellOf(line, column)) * viewModel.getCharWidth() +
         viewModel.gutterWidth() - viewModel.viewport.scroll.scrollLeft();
}

}  // namespace

void syncCursor(const NativeViewRef& view, const EditorViewModel& viewModel) {
  if (!view.isSet()) return;
  const DirectCursorState cursor = getZorvaCursorState(viewModel);
  const double x = columnLeft(viewModel, cursor.line, cursor.col);
  const double y = rowTop(viewModel, viewModel.visualRowOf(cursor.line));
  view.ffi->setCursor(view.handle, x, y, static_cast<double>(native::CursorStyle::Line));
}

void syncSelections(const NativeViewRef& view, const EditorViewModel& viewModel) {
  if (!view.isSet()) return;
  const DirectCursorState s = getZorvaCursorState(viewModel);
  struct Rect {
    double x, y, width;
  };
  std::vector<Rect> rects;
  const bool anchorFirst =
      !(s.anchorLine > s.line || (s.anchorLine == s.line && s.anchorCol > s.col));
  const std::int64_t startLine = anchorFirst ? s.anchorLine : s.line;
  const std::int64_t startCol = anchorFirst ? s.anchorCol : s.col;
  const std::int64_t endLine = anchorFirst ? s.line : s.anchorLine;
  const std::int64_t endCol = anchorFirst ? s.col : s.anchorCol;
  if (s.anchorLine >= 0 && (startLine != endLine || startCol != endCol)) {
    ShownRows rows(viewModel.viewport.hiddenLines(), startLine);
    for (std::int64_t line = rows.nextShown(startLine); line <= endLine;
         line = rows.nextShown(line + 1)) {
      const std::int64_t row = rows.next(line);
      const std::int64_t from = line == startLine ? startCol : 0;
      const std::int64_t to =
          line == endLine ? endCol : viewModel.document.buffer.getLineLength(line);
      const double left = columnLeft(viewModel, line, from);
      rects.push_back({left, rowTop(viewModel, row), columnLeft(viewModel, line, to) - left});
    }
  }
  native::EditorFFI& ffi = *view.ffi;
  ffi.beginSelections(view.handle, static_cast<double>(rects.size()));
  const double lineHeight = lineHeightOf(viewModel);
  for (const Rect& r : rects)
    ffi.addSelectionRect(view.handle, r.x, r.y, r.width, lineHeight);
}

void directRenderText(const NativeViewRef& view, const EditorViewModel& viewModel,
                      std::string_view text) {
  if (editorModuleState().isIOSPlatform <= 0 || !view.isSet()) return;
  native::EditorFFI& ffi = *view.ffi;
  ffi.beginFrame(view.handle);
  // The begin emptied the view's decorations: the newest view gets its one copy back.
  if (const auto decorations = persistentDecorationsFor(view)) {
    ffi.renderDecorations(view.handle, *decorations);
  }
  ShownRows rows(viewModel.viewport.hiddenLines(), 0);
  std::int64_t line = 0;
  for (std::size_t start = 0;; ++line) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (const std::int64_t row = rows.next(line); row >= 0) {
      ffi.renderLine(view.handle, static_cast<double>(line + 1), text.substr(start, end - start),
                     "[]", rowTop(viewModel, row));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  ffi.endFrame(view.handle);
}

}  // namespace zanfo::editor::zorva

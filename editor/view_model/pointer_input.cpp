// Pointer presses and drags, scrolling, resizing, focus and input-method composition.
#include <algorithm>
#include <cmath>

#include "editor/view_model/direct_path_state.h"
#include "editor/view_model/editor_view_model.h"

namespace zanfo::editor {

TextPosition EditorViewModel::pixelToPosition(double x, double y) const {
  return pixelToPosition(x + viewport.scroll.scrollLeft(), y, gutterWidth(), _charWidth);
}

TextPosition EditorViewModel::pixelToPosition(double x, double y, double gutter,
                                              double charWidth) const {
  const double lineHeight = viewport.lineHeightCache.baseLineHeight();
  const double row = lineHeight > 0 ? (y + viewport.scroll.scrollTop()) / lineHeight : 0;
  const std::int64_t lastRow = document.buffer.getLineCount() - 1;
  const double clampedRow =
      std::isnan(row) ? 0 : std::clamp(std::floor(row), 0.0, static_cast<double>(lastRow));
  const std::int64_t line = lineAtVisualRow(static_cast<std::int64_t>(clampedRow));
  return TextPosition{line, cursorManager.columnNearCell(line, (x - gutter) / charWidth)};
}

void EditorViewModel::onMouseDown(const MouseEvent& event) {
  const TextPosition at = pixelToPosition(event.x, event.y);
  if (event.altKey) {
    cursorManager.addCursorAt(at.line, at.column);
  } else if (event.shiftKey) {
    cursorManager.moveToPosition(at.line, at.column, true);
  } else if (event.clickCount == 2) {
    cursorManager.reset(at.line, at.column);
    executeCommand("editor.action.selectWord");
  } else if (event.clickCount == 3) {
    cursorManager.reset(at.line, 0);
    executeCommand("editor.action.selectLine");
  } else {
    cursorManager.reset(at.line, at.column);
  }
  // As after a key, the view follows the cursor the press placed (with Option, the one it added):
  // a point right of a short line's end puts it at that end, which may lie out of sight.
  if (event.altKey) {
    revealColumn(at);
  } else {
    revealCaretColumn();
  }
  // Whatever the press did, the host's caret copy shows the first cursor as it now stands.
  _syncZorvaCursor();
  _cursorBlink.resetBlink();
  notifyChange();
}

void EditorViewModel::onMouseMove(const MouseEvent& event) {
  if (event.button != 0) return;
  const TextPosition at = pixelToPosition(event.x, event.y);
  cursorManager.moveToPosition(at.line, at.column, true);
  _syncZorvaCursor();
  // A drag past the text area's edge scrolls the line sideways.
  revealCaretColumn();
  notifyChange();
}

void EditorViewModel::onScroll(const ScrollDelta& delta) {
  // The width of the lines in view bounds the horizontal offset, before and after the move.
  updateScrollWidth();
  viewport.scroll.scrollBy(delta.deltaX, delta.deltaY);
  updateScrollWidth();
  notifyChange();
}

void EditorViewModel::onResize(double widthPx, double heightPx) {
  viewport.update(widthPx, heightPx);
  cursorManager.setPageSize(viewport.getLinesPerPage());
  updateScrollWidth();
  notifyChange();
}

void EditorViewModel::onFocus() {
  _cursorBlink.setFocused(true);
  makeActiveViewModel(*this);
  notifyChange();
}

void EditorViewModel::onBlur() {
  _cursorBlink.setFocused(false);
  notifyChange();
}

void EditorViewModel::onCompositionUpdate(std::string text) {
  _cursorBlink.updateComposition(std::move(text));
  notifyChange();
}

void EditorViewModel::onCompositionEnd(std::string_view text) {
  _cursorBlink.endComposition();
  onTextInput(text);
}

}  // namespace zanfo::editor

// One step of one cursor: sideways by a whole cluster (a character as the user sees it), up and
// down by lines and pages to the cluster boundary nearest the cell the caret stood at on screen,
// and to the ends of the line and of the document.
#include <algorithm>

#include "base/text_clusters.h"
#include "editor/core/cursor/cursor_manager.h"

namespace zanfo::editor {

std::int64_t CursorManager::desiredCellOf(const CursorState& cursor) const {
  return cursor.desiredCell ? *cursor.desiredCell : cellOf(cursor.line, cursor.column);
}

void CursorManager::stepToLine(CursorState& cursor, std::int64_t line) const {
  // Read on the line the cursor leaves, then kept for the moves that follow.
  const std::int64_t cell = desiredCellOf(cursor);
  cursor.line = line;
  cursor.column = columnNearCell(line, static_cast<double>(cell));
  cursor.desiredCell = cell;
}

void CursorManager::stepCursor(CursorState& cursor, MoveDirection direction) {
  const std::int64_t lastLine = _buffer.getLineCount() - 1;
  // Page sizes below 1 are never set by the editor; they count as 1.
  const std::int64_t page = std::max<std::int64_t>(_pageSize, 1);
  switch (direction) {
    case MoveDirection::left: {
      const std::string_view text = _buffer.getLineView(cursor.line);
      // A column beyond the line's end, which only a caller can have set, steps back by one.
      if (cursor.column > static_cast<std::int64_t>(text.size())) {
        cursor.column -= 1;
      } else if (cursor.column > 0) {
        cursor.column = clusterStart(text, cursor.column - 1);
      } else if (cursor.line > 0) {
        cursor.line -= 1;
        cursor.column = _buffer.getLineLength(cursor.line);
      }
      cursor.desiredCell.reset();
      return;
    }
    case MoveDirection::right: {
      const std::string_view text = _buffer.getLineView(cursor.line);
      if (cursor.column < static_cast<std::int64_t>(text.size())) {
        // A negative column, which only a caller can have set, steps onto the line's start.
        cursor.column = cursor.column < 0 ? 0 : clusterEnd(text, cursor.column);
      } else if (cursor.line < lastLine) {
        cursor.line += 1;
        cursor.column = 0;
      }
      cursor.desiredCell.reset();
      return;
    }
    case MoveDirection::up:
      if (cursor.line > 0) stepToLine(cursor, cursor.line - 1);
      return;
    case MoveDirection::down:
      if (cursor.line < lastLine) stepToLine(cursor, cursor.line + 1);
      return;
    case MoveDirection::lineStart:
      cursor.column = smartHomeColumn(cursor);
      cursor.desiredCell.reset();
      return;
    case MoveDirection::lineEnd:
      cursor.column = _buffer.getLineLength(cursor.line);
      cursor.desiredCell.reset();
      return;
    case MoveDirection::documentStart:
      cursor.line = 0;
      cursor.column = 0;
      cursor.desiredCell.reset();
      return;
    case MoveDirection::documentEnd:
      cursor.line = lastLine;
      cursor.column = _buffer.getLineLength(lastLine);
      cursor.desiredCell.reset();
      return;
    case MoveDirection::pageUp:
      // Written so that no large page size or line can overflow.
      stepToLine(cursor, cursor.line <= page ? 0 : cursor.line - page);
      return;
    case MoveDirection::pageDown:
      stepToLine(cursor, cursor.line >= lastLine - page ? lastLine : cursor.line + page);
      return;
  }
}

std::int64_t CursorManager::smartHomeColumn(const CursorState& cursor) const {
  // The first byte that is not white space by the regular-expression class \S (space, tab, line
  // feed, vertical tab, form feed, carriage return); 0 on a blank line.
  const std::string_view text = _buffer.getLineView(cursor.line);
  const std::size_t found = text.find_first_not_of(" \t\n\v\f\r");
  // A mark on the white space before it makes one cluster with it: the caret stops before both.
  const std::int64_t first =
      found == std::string_view::npos ? 0 : clusterStart(text, static_cast<std::int64_t>(found));
  return cursor.column == first ? 0 : first;
}

}  // namespace zanfo::editor

// Word-wise moves of the cursor manager.
#include <string_view>

#include "editor/core/cursor/cursor_manager.h"
#include "editor/core/cursor/word_boundary.h"

namespace zanfo::editor {

void CursorManager::moveByWord(std::string_view direction, bool select) {
  placePendingCursors();
  const bool toLeft = direction == "left";
  const std::size_t count = _cursors.size();
  for (std::size_t i = 0; i < count; ++i)
    moveCursorByWord(*_cursors[i], toLeft, select);
  mergeCursors();
}

void CursorManager::moveByWord(MoveDirection direction, bool select) {
  placePendingCursors();
  const bool toLeft = direction == MoveDirection::left;
  const std::size_t count = _cursors.size();
  for (std::size_t i = 0; i < count; ++i)
    moveCursorByWord(*_cursors[i], toLeft, select);
  mergeCursors();
}

void CursorManager::moveCursorByWord(CursorState& cursor, bool toLeft, bool select) {
  if (select) anchorSelection(cursor);
  // Unlike a character move, the selection is not first collapsed to one of its edges.
  if (!select) cursor.selectionAnchor.reset();
  const std::string_view text = _buffer.getLineView(cursor.line);
  const auto length = static_cast<std::int64_t>(text.size());
  if (toLeft) {
    // A crossing to the previous line's end is the whole move.
    if (cursor.column == 0 && cursor.line > 0) {
      cursor.line -= 1;
      cursor.column = _buffer.getLineLength(cursor.line);
    } else {
      cursor.column = findWordStart(text, cursor.column);
    }
  } else if (cursor.column >= length && cursor.line < _buffer.getLineCount() - 1) {
    cursor.line += 1;
    cursor.column = 0;
  } else {
    cursor.column = findWordEnd(text, cursor.column);
  }
  cursor.desiredCell.reset();
}

}  // namespace zanfo::editor

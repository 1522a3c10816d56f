#pragma once

#include <string_view>

#include "editor/core/buffer/text_edit.h"
#include "editor/core/cursor/cursor_state.h"

namespace zanfo::editor {

// The position behind a text inserted at `start`: each "\n" goes to column 0 of the next line,
// every other byte one column on.
inline TextPosition positionAfter(TextPosition start, std::string_view text) {
  for (const char c : text) {
    if (c == '\n') {
      ++start.line;
      start.column = 0;
    } else {
      ++start.column;
    }
  }
  return start;
}

struct SelectionEnds {
  TextPosition start;
  TextPosition end;
};

// Whether the cursor's selection runs backward: its anchor lies after the cursor. The cursor
// must have an anchor.
inline bool anchorAfterCursor(const CursorState& cursor) {
  const TextPosition anchor = *cursor.selectionAnchor;
  return anchor.line > cursor.line || (anchor.line == cursor.line && anchor.column > cursor.column);
}

// The ends of a cursor's selection in text order; an anchor at the cursor's position gives two
// equal ends. The cursor must have an anchor.
inline SelectionEnds selectionEnds(const CursorState& cursor) {
  const TextPosition anchor = *cursor.selectionAnchor;
  const TextPosition position{cursor.line, cursor.column};
  return anchorAfterCursor(cursor) ? SelectionEnds{position, anchor}
                                   : SelectionEnds{anchor, position};
}

}  // namespace zanfo::editor

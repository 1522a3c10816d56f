#pragma once

#include <string_view>

#include "editor/core/buffer/text_edit.h"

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

}  // namespace zanfo::editor

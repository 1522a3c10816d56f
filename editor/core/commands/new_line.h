#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zanfo::editor {

// What Enter inserts at a column of a line: a line break and the line's indentation, one step
// (two spaces) more after an opening brace; between "{" and "}" the brace goes one line further
// down behind the line's own indentation.
struct NewLine {
  std::string text;
  // The cursor's column on the line after the first inserted line break.
  std::int64_t column = 0;
};

// The whole line counts for its indentation, whatever the column.
NewLine newLineAt(std::string_view lineText, std::int64_t column);

}  // namespace zanfo::editor

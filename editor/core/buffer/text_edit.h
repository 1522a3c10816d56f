#pragma once

#include <cstdint>
#include <string>

namespace zanfo::editor {

// One change of a text: `deleteCount` bytes removed at `offset`, then `insertText` inserted
// there. In a list of edits every offset refers to the text before the list is applied.
struct TextEdit {
  std::int64_t offset = 0;
  std::int64_t deleteCount = 0;
  std::string insertText;

  bool operator==(const TextEdit&) const = default;
};

// A place in the text: a line and a byte column on it, both counted from 0.
struct TextPosition {
  std::int64_t line = 0;
  std::int64_t column = 0;

  bool operator==(const TextPosition&) const = default;
};

}  // namespace zanfo::editor

#pragma once

#include <cstdint>

namespace zanfo::editor {

// Lines startLine up to, not including, endLine, counted from 0. An empty range (startLine ==
// endLine) stands for the position before line startLine.
struct LineRange {
  std::int64_t startLine = 0;
  std::int64_t endLine = 0;

  std::int64_t lineCount() const { return endLine - startLine; }
  bool empty() const { return endLine <= startLine; }

  bool operator==(const LineRange&) const = default;
};

}  // namespace zanfo::editor

#pragma once

#include <cstdint>

namespace zanfo::editor {

// A foldable block of lines, counted from 0. Unlike a LineRange, endLine is inclusive: the
// block's last line, hidden when the block is folded, while startLine stays visible and carries
// the fold mark.
struct FoldRange {
  std::int64_t startLine = 0;
  std::int64_t endLine = 0;

  bool operator==(const FoldRange&) const = default;
};

}  // namespace zanfo::editor

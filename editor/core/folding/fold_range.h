#pragma once

#include <cstdint>

namespace zanfo::editor {

// One foldable block: its first line stays visible and carries the fold mark, the lines after it
// up to and including endLine are hidden when it is folded. endLine is greater than startLine.
struct FoldRange {
  std::int64_t startLine = 0;
  std::int64_t endLine = 0;

  bool operator==(const FoldRange&) const = default;
};

}  // namespace zanfo::editor

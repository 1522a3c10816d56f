#pragma once

#include <cstdint>
#include <vector>

#include "editor/core/diff/diff_hunk.h"

namespace zanfo::editor {

// The line diff of two texts: its hunks in ascending line order and the lines they insert and
// delete in all.
struct DiffResult {
  std::vector<DiffHunk> hunks;
  std::int64_t totalAdded = 0;
  std::int64_t totalDeleted = 0;

  bool operator==(const DiffResult&) const = default;
};

}  // namespace zanfo::editor

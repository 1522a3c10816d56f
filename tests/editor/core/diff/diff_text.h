#pragma once

#include <string>

#include "editor/core/diff/diff_hunk.h"
#include "editor/core/diff/diff_result.h"

namespace zanfo::editor::testing {

// "modify {1, 2} {1, 2}": the type, the original range and the modified range; a state other
// than "pending" follows in brackets.
std::string printHunk(const DiffHunk& hunk);
// The hunks joined by " | ", then the totals: "delete {1, 2} {1, 1} | +0 -1".
std::string printDiff(const DiffResult& result);

}  // namespace zanfo::editor::testing

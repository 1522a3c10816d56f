#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "editor/core/diff/diff_result.h"
#include "editor/core/diff/line_script.h"

namespace zanfo::editor {

// The lines of a text, split at every "\n" and without it; a carriage return stays at the end of
// its line. The empty text has no lines; a text that ends in "\n" has an empty last line.
std::vector<std::string_view> splitDiffLines(std::string_view text);

// The line diff of two texts (see `computeLineDiff`).
DiffResult computeDiff(std::string_view originalText, std::string_view modifiedText);

// The line diff of two lists of lines: the hunks of the shortest edit script, every one
// "pending". Above 200000 lines together, or past the search's memory bound, every line counts
// as changed: one "modify" hunk over both texts whole.
DiffResult computeLineDiff(std::span<const std::string_view> originalLines,
                           std::span<const std::string_view> modifiedLines);

// Groups each run of removals and insertions between equal lines into one hunk.
DiffResult buildHunks(std::span<const LineOp> ops);

// Module set-up in the editor's start-up order. The module keeps no state, so there is nothing
// to set up; the call marks its place in the order.
void initCoreDiffDiffCompute();

}  // namespace zanfo::editor

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "editor/core/diff/diff_hunk.h"

namespace zanfo::editor {

// Operations on the hunks of a line diff, on the original side: gaps, split lines and search
// positions are original line numbers. None of them changes what it is given.

enum class HunkDirection { next, previous };

// Joins each hunk to the one kept before it when at most 2 * maxGap unchanged original lines lie
// between them. A merged hunk is a "modify" hunk that covers both and the gap between, on both
// sides; it is "pending" when the joined hunk is, else it keeps its own state.
std::vector<DiffHunk> mergeAdjacentHunks(std::span<const DiffHunk> hunks, std::int64_t maxGap = 3);

// Cuts a hunk before original line atLine, which must lie strictly inside its original lines
// (else none, so an "add" hunk never splits). The modified side is cut as many lines from its
// start, held inside the modified range; each half is typed by what it then holds.
std::optional<std::array<DiffHunk, 2>> splitHunk(const DiffHunk& hunk, std::int64_t atLine);

// The first hunk that starts after currentLine (next) or the last that starts before it
// (previous), wrapping around at the ends; a hunk that starts on currentLine is reached only by
// wrapping. The list must be ascending. Null for an empty list.
const DiffHunk* navigateHunks(std::span<const DiffHunk> hunks, std::int64_t currentLine,
                              HunkDirection direction);

// Module set-up in the editor's start-up order. The module keeps no state, so there is nothing
// to set up; the call marks its place in the order.
void initCoreDiffHunk();

}  // namespace zanfo::editor

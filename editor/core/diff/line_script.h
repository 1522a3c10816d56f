#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zanfo::editor {

enum class LineOpType { equal, insert, remove };

// One step of a line edit script. equal: original line originalLine matches modified line
// modifiedLine. remove: original line originalLine goes; modifiedLine is the number of modified
// lines before that place. insert: modified line modifiedLine comes in; originalLine is the
// number of original lines before that place.
struct LineOp {
  LineOpType type = LineOpType::equal;
  std::int64_t originalLine = 0;
  std::int64_t modifiedLine = 0;

  bool operator==(const LineOp&) const = default;
};

// Above this many lines in the two texts together no search is made.
inline constexpr std::int64_t maxSearchedLines = 200000;
// The search keeps, for each step d, the furthest points of the diagonals -(d-1)..(d-1): d * d
// values after d steps. Past this many the memory would outgrow what a diff may take, so the
// search gives up at an edit distance of 4096 lines and every line counts as changed.
inline constexpr std::int64_t maxTraceEntries = std::int64_t{1} << 24;
inline constexpr std::int64_t maxSearchedDifferences = 4096;
static_assert(maxSearchedDifferences * maxSearchedDifferences == maxTraceEntries);

// Myers' O(ND) line diff (shortestEditScript over lines): the shortest edit script from the
// original lines to the modified ones, ascending; within a run of changes the removals come before
// the insertions. Texts are compared only where the hashes agree. Above the size or trace limits:
// `trivialDiff`.
std::vector<LineOp> myersDiff(std::span<const std::string_view> originalLines,
                              std::span<const std::string_view> modifiedLines,
                              std::span<const std::int64_t> originalHashes,
                              std::span<const std::int64_t> modifiedHashes);

// Every original line removed, then every modified line inserted; no common line is looked for.
std::vector<LineOp> trivialDiff(std::int64_t originalCount, std::int64_t modifiedCount);

}  // namespace zanfo::editor

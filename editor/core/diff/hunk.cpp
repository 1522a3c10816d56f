/*
 * Merges, splits and steps through hunks that a diff has already made. Merging and splitting build
 * new hunks from copies, while navigation returns a pointer into the caller's list, which stays
 * valid only as long as that list's storage does.
 */
#include "editor/core/diff/hunk.h"

#include <algorithm>

#include "base/module_set_up.h"

namespace zanfo::editor {
namespace {

HunkType typeOfRanges(const LineRange& original, const LineRange& modified) {
  if (original.empty()) return HunkType::add;
  if (modified.empty()) return HunkType::remove;
  return HunkType::modify;
}

}  // namespace

// Expects hunks in ascending order, since each one is measured only against the last one kept.
// That one grows as it absorbs others, so a chain of close hunks ends up as a single hunk.
std::vector<DiffHunk> mergeAdjacentHunks(std::span<const DiffHunk> hunks, std::int64_t maxGap) {
  std::vector<DiffHunk> merged;
  for (const DiffHunk& hunk : hunks) {
    if (merged.empty()) {
      merged.push_back(hunk);
      continue;
    }
    DiffHunk& kept = merged.back();
    const std::int64_t gap = hunk.originalRange.startLine - kept.originalRange.endLine;
    // With the default maxGap of 3, a gap of 6 lines still merges and one of 7 does not.
    // Overlapping hunks have a negative gap and merge too.
    if (gap > 2 * maxGap) {
      merged.push_back(hunk);
      continue;
    }
    kept.type = HunkType::modify;
    // An overlapping hunk that ends first must not cut off the lines of the kept one.
    kept.originalRange.endLine = std::max(kept.originalRange.endLine, hunk.originalRange.endLine);
    kept.modifiedRange.endLine = std::max(kept.modifiedRange.endLine, hunk.modifiedRange.endLine);
    if (hunk.state == HunkState::pending) kept.state = HunkState::pending;
  }
  return merged;
}

std::optional<std::array<DiffHunk, 2>> splitHunk(const DiffHunk& hunk, std::int64_t atLine) {
  const LineRange& original = hunk.originalRange;
  const LineRange& modified = hunk.modifiedRange;
  if (atLine <= original.startLine || atLine >= original.endLine) return std::nullopt;
  // Held inside the modified range, so neither half's range can run backwards.
  const std::int64_t modifiedSplit =
      std::clamp(modified.startLine + (atLine - original.startLine), modified.startLine,
                 std::max(modified.startLine, modified.endLine));
  std::array<DiffHunk, 2> halves{
      DiffHunk{
          hunk.type, {original.startLine, atLine}, {modified.startLine, modifiedSplit}, hunk.state},
      DiffHunk{
          hunk.type, {atLine, original.endLine}, {modifiedSplit, modified.endLine}, hunk.state},
  };
  // The hunk's own type may fit neither half any more, so both are typed anew from their ranges.
  for (DiffHunk& half : halves)
    half.type = typeOfRanges(half.originalRange, half.modifiedRange);
  return halves;
}

const DiffHunk* navigateHunks(std::span<const DiffHunk> hunks, std::int64_t currentLine,
                              HunkDirection direction) {
  if (hunks.empty()) return nullptr;
  if (direction == HunkDirection::next) {
    for (const DiffHunk& hunk : hunks) {
      if (hunk.originalRange.startLine > currentLine) return &hunk;
    }
    return &hunks.front();
  }
  // Searching from the back makes the first match the nearest hunk before currentLine.
  for (auto it = hunks.rbegin(); it != hunks.rend(); ++it) {
    if (it->originalRange.startLine < currentLine) return &*it;
  }
  return &hunks.back();
}

void initCoreDiffHunk() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreDiffHunk");
}

}  // namespace zanfo::editor

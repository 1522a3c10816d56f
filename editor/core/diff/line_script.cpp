/*
 * Applies the general edit script search to lines and turns its steps into line ops one for one.
 * When the search is not worth making or gives up, the result is still a complete script, one that
 * replaces the whole text.
 */
#include "editor/core/diff/line_script.h"

#include "editor/core/diff/edit_script.h"

namespace zanfo::editor {
namespace {

LineOpType lineOpTypeOf(EditStepType type) {
  switch (type) {
    case EditStepType::insert:
      return LineOpType::insert;
    case EditStepType::remove:
      return LineOpType::remove;
    case EditStepType::equal:
      break;
  }
  return LineOpType::equal;
}

}  // namespace

// The counts that go with each op follow from the order: no modified line stands before a removal,
// and all original lines stand before an insertion. For 2 and 1 lines the ops are remove (0, 0),
// remove (1, 0), insert (2, 0).
std::vector<LineOp> trivialDiff(std::int64_t originalCount, std::int64_t modifiedCount) {
  std::vector<LineOp> ops;
  ops.reserve(static_cast<std::size_t>(originalCount + modifiedCount));
  for (std::int64_t i = 0; i < originalCount; ++i)
    ops.push_back({LineOpType::remove, i, 0});
  for (std::int64_t j = 0; j < modifiedCount; ++j)
    ops.push_back({LineOpType::insert, originalCount, j});
  return ops;
}

std::vector<LineOp> myersDiff(std::span<const std::string_view> originalLines,
                              std::span<const std::string_view> modifiedLines,
                              std::span<const std::int64_t> originalHashes,
                              std::span<const std::int64_t> modifiedHashes) {
  const auto n = static_cast<std::int64_t>(originalLines.size());
  const auto m = static_cast<std::int64_t>(modifiedLines.size());
  // With one side empty, the trivial script is already the shortest, so no search is needed.
  if (n + m > maxSearchedLines || n == 0 || m == 0) return trivialDiff(n, m);
  // Differing hashes settle most comparisons cheaply; equal hashes can still be a collision, so
  // the text decides. The hash lists must be as long as their line lists, which is not checked.
  const auto same = [&](std::int64_t x, std::int64_t y) {
    const auto i = static_cast<std::size_t>(x);
    const auto j = static_cast<std::size_t>(y);
    return originalHashes[i] == modifiedHashes[j] && originalLines[i] == modifiedLines[j];
  };
  const std::optional<std::vector<EditStep>> script =
      shortestEditScript(n, m, same, {.mostDifferences = maxSearchedDifferences});
  if (!script) return trivialDiff(n, m);
  std::vector<LineOp> ops;
  ops.reserve(script->size());
  for (const EditStep& step : *script)
    ops.push_back({lineOpTypeOf(step.type), step.original, step.modified});
  return ops;
}

}  // namespace zanfo::editor

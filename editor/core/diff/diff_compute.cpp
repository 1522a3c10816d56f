/*
 * Computes a line diff in stages: the texts are cut into lines, each line is hashed, `myersDiff`
 * turns lines and hashes into an ascending edit script, and `buildHunks` folds that script into
 * hunks with totals. The lines are views into the caller's texts, so those texts must stay alive
 * and unchanged while the diff runs. The result holds line numbers only and does not depend on the
 * texts afterwards.
 */
#include "editor/core/diff/diff_compute.h"

#include "base/module_set_up.h"
#include "editor/core/diff/line_hash.h"

namespace zanfo::editor {
namespace {

std::vector<std::int64_t> hashLines(std::span<const std::string_view> lines) {
  std::vector<std::int64_t> hashes;
  hashes.reserve(lines.size());
  for (const std::string_view line : lines)
    hashes.push_back(hashLine(line));
  return hashes;
}

DiffHunk hunkOfRun(std::span<const LineOp> run) {
  const LineOp* firstRemove = nullptr;
  const LineOp* lastRemove = nullptr;
  const LineOp* firstInsert = nullptr;
  const LineOp* lastInsert = nullptr;
  for (const LineOp& op : run) {
    if (op.type == LineOpType::remove) {
      if (!firstRemove) firstRemove = &op;
      lastRemove = &op;
    } else {
      if (!firstInsert) firstInsert = &op;
      lastInsert = &op;
    }
  }
  DiffHunk hunk;
  hunk.type = !firstInsert ? HunkType::remove : !firstRemove ? HunkType::add : HunkType::modify;
  // An empty side stands where its lines would be in that text's own numbering, so applying the
  // hunks to the original in order gives the modified text.
  hunk.originalRange = firstRemove
                           ? LineRange{firstRemove->originalLine, lastRemove->originalLine + 1}
                           : LineRange{firstInsert->originalLine, firstInsert->originalLine};
  // For a pure removal, `modifiedLine` counts the modified lines before it: with 5 such lines the
  // range is the empty [5, 5).
  hunk.modifiedRange = firstInsert
                           ? LineRange{firstInsert->modifiedLine, lastInsert->modifiedLine + 1}
                           : LineRange{firstRemove->modifiedLine, firstRemove->modifiedLine};
  return hunk;
}

}  // namespace

std::vector<std::string_view> splitDiffLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // Without this return the loop below would report one empty line for an empty text.
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t lineEnd = text.find('\n', start);
    if (lineEnd == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, lineEnd - start));
    // After a trailing "\n" this equals `text.size()`; the next search then finds nothing and
    // `substr` gives the empty last line.
    start = lineEnd + 1;
  }
}

DiffResult computeDiff(std::string_view originalText, std::string_view modifiedText) {
  const std::vector<std::string_view> original = splitDiffLines(originalText);
  const std::vector<std::string_view> modified = splitDiffLines(modifiedText);
  return computeLineDiff(original, modified);
}

DiffResult computeLineDiff(std::span<const std::string_view> originalLines,
                           std::span<const std::string_view> modifiedLines) {
  // Each hash has the same index as its line, which is how `myersDiff` pairs them.
  const std::vector<std::int64_t> originalHashes = hashLines(originalLines);
  const std::vector<std::int64_t> modifiedHashes = hashLines(modifiedLines);
  const std::vector<LineOp> ops =
      myersDiff(originalLines, modifiedLines, originalHashes, modifiedHashes);
  return buildHunks(ops);
}

// The script equal, remove, insert, equal, insert gives two hunks, a "modify" and an "add", with
// totalAdded 2 and totalDeleted 1.
DiffResult buildHunks(std::span<const LineOp> ops) {
  DiffResult result;
  std::size_t at = 0;
  while (at < ops.size()) {
    if (ops[at].type == LineOpType::equal) {
      ++at;
      continue;
    }
    // The op at `at` is not equal, so the run takes in at least one op; that keeps the outer loop
    // moving and gives `hunkOfRun` the non-empty run it needs.
    std::size_t runEnd = at;
    while (runEnd < ops.size() && ops[runEnd].type != LineOpType::equal) {
      if (ops[runEnd].type == LineOpType::remove) {
        ++result.totalDeleted;
      } else {
        ++result.totalAdded;
      }
      ++runEnd;
    }
    result.hunks.push_back(hunkOfRun(ops.subspan(at, runEnd - at)));
    at = runEnd;
  }
  return result;
}

void initCoreDiffDiffCompute() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreDiffDiffCompute");
}

}  // namespace zanfo::editor

#include "tests/editor/core/diff/diff_text.h"

namespace zanfo::editor::testing {
namespace {

std::string printRange(const LineRange& range) {
  return "{" + std::to_string(range.startLine) + ", " + std::to_string(range.endLine) + "}";
}

}  // namespace

std::string printHunk(const DiffHunk& hunk) {
  std::string printed = std::string(hunkTypeText(hunk.type)) + " " +
                        printRange(hunk.originalRange) + " " + printRange(hunk.modifiedRange);
  if (hunk.state != HunkState::pending)
    printed += " [" + std::string(hunkStateText(hunk.state)) + "]";
  return printed;
}

std::string printDiff(const DiffResult& result) {
  std::string printed;
  for (const DiffHunk& hunk : result.hunks)
    printed += printHunk(hunk) + " | ";
  return printed + "+" + std::to_string(result.totalAdded) + " -" +
         std::to_string(result.totalDeleted);
}

}  // namespace zanfo::editor::testing

/*
 * Turns hunks and whole diff results into one line of text that tests can compare with a literal.
 * printDiff builds on printHunk, which writes both ranges through printRange.
 */
#include "tests/editor/core/diff/diff_text.h"

namespace zanfo::editor::testing {
namespace {

// Built by appending: GCC 12's optimiser reports a false overlap for a literal + to_string.
std::string printRange(const LineRange& range) {
  std::string printed = "{";
  printed.append(std::to_string(range.startLine)).append(", ");
  printed.append(std::to_string(range.endLine)).append("}");
  return printed;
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
  // The separator follows each hunk instead of standing between two, because the totals always
  // come last; without hunks the text is just the totals, such as "+0 -0".
  for (const DiffHunk& hunk : result.hunks)
    printed += printHunk(hunk) + " | ";
  printed.append("+").append(std::to_string(result.totalAdded));
  printed.append(" -").append(std::to_string(result.totalDeleted));
  return printed;
}

}  // namespace zanfo::editor::testing

/*
 * Prints search matches as marked text by turning each into a forward selection, from the match's
 * start to its end, and leaving the marking to printCursorText.
 */
#include "tests/editor/support/match_text.h"

#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor::testing {

std::string printMatches(const TextBuffer& buffer, const std::vector<SearchMatch>& matches) {
  LiveCursorList selections;
  for (const SearchMatch& match : matches) {
    // The end line is looked up from the end offset, since it can differ from match.line.
    const std::int64_t endLine = buffer.getOffsetLine(match.end());
    const std::int64_t endColumn = match.end() - buffer.getLineOffset(endLine);
    selections.push_back(std::make_shared<CursorState>(
        CursorState{endLine, endColumn, TextPosition{match.line, match.column}, std::nullopt}));
  }
  return printCursorText(buffer, selections);
}

}  // namespace zanfo::editor::testing

/*
 * Checks what CursorManager reports about selections, as ranges and as text. Cursors come either
 * from a marked string, where | stands for a cursor and <...> for its selection, or from fields
 * set through primary(). The range tests then compare getSelections() with line and column
 * numbers, and the text tests pass ranges straight to getSelectionText(), with no selection made
 * first.
 */
#include <gtest/gtest.h>

#include "editor/core/cursor/cursor_manager.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor {
namespace {

using testing::CursorFixture;

TEST(GetSelections, OneNormalizedRangePerAnchoredCursorInListOrder) {
  EXPECT_TRUE(CursorFixture("a|b").manager.getSelections().empty());

  // The text is abcdef: the cursor at column 3 has no anchor and adds no range, and the last one
  // stands before its selection, so its anchor is column 6.
  CursorFixture f("<ab>|c|d|<ef>");
  EXPECT_EQ(f.manager.getSelections(), (std::vector<SelectionRange>{{0, 0, 0, 2}, {0, 4, 0, 6}}));

  // An anchor equal to the cursor's place still counts, giving an empty range.
  CursorFixture g("a<>|b");
  EXPECT_EQ(g.manager.getSelections(), (std::vector<SelectionRange>{{0, 1, 0, 1}}));
}

TEST(GetSelections, NormalizesEitherDirection) {
  const TextBuffer buffer("0\n1\n0123456789\n3\n4");
  CursorManager manager(buffer);
  manager.primary()->line = 2;
  manager.primary()->column = 7;
  manager.primary()->selectionAnchor = TextPosition{2, 3};
  EXPECT_EQ(manager.getSelections(), (std::vector<SelectionRange>{{2, 3, 2, 7}}));
  // The anchor now lies after the cursor, so the cursor's (2, 7) becomes the start.
  manager.primary()->selectionAnchor = TextPosition{4, 0};
  EXPECT_EQ(manager.getSelections(), (std::vector<SelectionRange>{{2, 7, 4, 0}}));
}

TEST(GetSelections, EachCallBuildsANewListThatSharesNothing) {
  CursorFixture f("<ab>|c");
  std::vector<SelectionRange> first = f.manager.getSelections();
  const std::vector<SelectionRange> second = f.manager.getSelections();
  first[0].endColumn = 99;
  EXPECT_EQ(second[0].endColumn, 2);
  EXPECT_EQ(f.print(), "<ab>|c");
}

TEST(GetSelectionText, ReadsTheTextOfOneRange) {
  const TextBuffer buffer("ab\ncd");
  CursorManager manager(buffer);
  EXPECT_EQ(manager.getSelectionText({0, 1, 1, 1}), "b\nc");
  EXPECT_EQ(manager.getSelectionText({0, 0, 1, 2}), "ab\ncd");
  EXPECT_EQ(manager.getSelectionText({1, 1, 1, 1}), "");
  EXPECT_EQ(manager.getSelectionText({0, 2, 1, 0}), "\n");
}

// A column past its line's end stands at that end: the text never runs over a line break that
// the range does not cover, into the next line.
TEST(GetSelectionText, NeverReadsAcrossALineBreakForAColumnPastTheEnd) {
  const TextBuffer buffer("ab\ncd");
  CursorManager manager(buffer);
  EXPECT_EQ(manager.getSelectionText({0, 0, 0, 4}), "ab");
  // Column 3 is taken as 2, ahead of the line break, so the break is still read.
  EXPECT_EQ(manager.getSelectionText({0, 3, 1, 1}), "\nc");
  EXPECT_EQ(manager.getSelectionText({1, 0, 1, 40}), "cd");
  EXPECT_EQ(manager.getSelectionText({0, -3, 0, 1}), "a");
  EXPECT_EQ(manager.getSelectionText({5, 0, 7, 3}), "");
}

}  // namespace
}  // namespace zanfo::editor

#include <gtest/gtest.h>

#include <memory>

#include "editor/core/cursor/cursor_manager.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor {
namespace {

using testing::CursorFixture;
using testing::runOnCursors;

std::shared_ptr<CursorState> cursorAt(std::int64_t line, std::int64_t column,
                                      std::optional<TextPosition> anchor = std::nullopt) {
  return std::make_shared<CursorState>(CursorState{line, column, anchor, std::nullopt});
}

TEST(MergeCursors, JoinsTouchingAndOverlappingSelections) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"<abcde>|<fghi>|", "<abcdefghi>|"},
      {"<ab>|c<de>|", "<ab>|c<de>|"},
      {"<ab>|<cd>|<ef>|", "<abcdef>|"},
      {"<abc>|\n<def>|", "<abc>|\n<def>|"},
      {"<abc\n>|<def>|", "<abc\ndef>|"},
      {"|<ab><cd>|", "<abcd>|"},
      {"a|b|c|", "a|b|c|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(runOnCursors(c.input, [](CursorManager& m) { m.mergeCursors(); }), c.expected);
  }
}

TEST(MergeCursors, KeepsTheRightRecordOnOnePosition) {
  const TextBuffer buffer("abcdefghij");
  CursorManager manager(buffer);

  const auto first = cursorAt(0, 3);
  manager.setCursors({first, cursorAt(0, 3)});
  manager.mergeCursors();
  ASSERT_EQ(manager.cursors().size(), 1u);
  EXPECT_EQ(manager.primary(), first);

  const auto anchored = cursorAt(0, 3, TextPosition{0, 1});
  manager.setCursors({cursorAt(0, 3), anchored});
  manager.mergeCursors();
  ASSERT_EQ(manager.cursors().size(), 1u);
  EXPECT_EQ(manager.primary(), anchored);

  const auto earlier = cursorAt(0, 3, TextPosition{0, 1});
  manager.setCursors({earlier, cursorAt(0, 3, TextPosition{0, 8})});
  manager.mergeCursors();
  ASSERT_EQ(manager.cursors().size(), 1u);
  EXPECT_EQ(manager.primary(), earlier);
  EXPECT_EQ(earlier->selectionAnchor, (TextPosition{0, 1}));
}

TEST(MergeCursors, TheSurvivorTakesTheLaterPositionAndKeepsItsDesiredCell) {
  const TextBuffer buffer("abcdefghijkl");
  CursorManager manager(buffer);
  const auto first = cursorAt(0, 5, TextPosition{0, 0});
  first->desiredCell = 42;
  manager.setCursors({first, cursorAt(0, 8, TextPosition{0, 3})});
  manager.mergeCursors();
  ASSERT_EQ(manager.cursors().size(), 1u);
  EXPECT_EQ(manager.primary(), first);
  EXPECT_EQ(*first, (CursorState{0, 8, TextPosition{0, 0}, 42}));

  // A later selection that runs backwards gives its position, losing the rest of the range.
  const auto wide = cursorAt(0, 2, TextPosition{0, 10});
  manager.setCursors({wide, cursorAt(0, 3, TextPosition{0, 8})});
  manager.mergeCursors();
  ASSERT_EQ(manager.cursors().size(), 1u);
  EXPECT_EQ(*wide, (CursorState{0, 3, TextPosition{0, 2}, std::nullopt}));
}

TEST(MergeCursors, NeverSwallowsACursorWithoutSelection) {
  const TextBuffer buffer("abcdefghij");
  CursorManager manager(buffer);
  manager.setCursors({cursorAt(0, 4), cursorAt(0, 8, TextPosition{0, 0})});
  manager.mergeCursors();
  EXPECT_EQ(manager.cursors().size(), 2u);
}

TEST(MergeCursors, MovingCursorsOntoOnePositionLeavesOne) {
  EXPECT_EQ(runOnCursors("a|b|c", [](CursorManager& m) { m.move("lineStart"); }), "|abc");
  EXPECT_EQ(runOnCursors("|a|b", [](CursorManager& m) { m.move("left"); }), "|ab");
  EXPECT_EQ(runOnCursors("a|b\nc|d", [](CursorManager& m) { m.move("documentEnd"); }), "ab\ncd|");
  EXPECT_EQ(runOnCursors("a|bc|d", [](CursorManager& m) { m.move("right", true); }), "a<b>|c<d>|");
  EXPECT_EQ(runOnCursors("a|b|cd", [](CursorManager& m) { m.move("right", true); }), "a<bc>|d");
}

// The sorted flag once set is never cleared by moves, so the list can be out of position order
// when it merges. Cursors on one position must still become one, also when they are not
// neighbours in the list.
TEST(MergeCursors, MergesDuplicatesOfAListThatIsNoLongerSorted) {
  CursorFixture f("a|b|c|d");
  const auto primary = f.manager.primary();
  f.manager.moveToPosition(0, 3);
  const auto& cursors = f.manager.cursors();
  ASSERT_EQ(cursors.size(), 2u);
  EXPECT_EQ(cursors[0], primary);
  EXPECT_EQ(f.print(), "ab|c|d");

  // Duplicates that arise in a move of the whole unsorted list, not neighbours in it.
  CursorFixture g("a|bc|d\ne|fgh");
  const auto first = g.manager.primary();
  g.manager.moveToPosition(1, 2);  // the list is now [(1, 2), (0, 3), (1, 1)]
  g.manager.move("lineEnd");
  EXPECT_EQ(g.print(), "abcd|\nefgh|");
  ASSERT_EQ(g.manager.cursors().size(), 2u);
  EXPECT_EQ(g.manager.cursors()[0], first);

  // Selections of an unsorted list that come to one position join as well.
  CursorFixture h("a|bcd|efgh|");
  h.manager.moveToPosition(0, 7);
  h.manager.move("lineStart", true);
  EXPECT_EQ(h.manager.cursors().size(), 1u);
  EXPECT_EQ(h.print(), "|<abcdefg>h");
}

TEST(CursorList, OldListsKeepTheirRecordsAndLiveRecordsShowChanges) {
  CursorFixture f("a|b|c");
  const LiveCursorList before = f.manager.cursors();
  before[1]->column = 2;  // a change in place reaches the manager at once
  EXPECT_EQ(f.print(), "a|b|c");
  f.manager.move("left");
  EXPECT_EQ(before[0]->column, 0);
  EXPECT_EQ(before[1]->column, 1);
  f.manager.reset(0, 3);
  // The old list still holds the old records; the new list is another.
  EXPECT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0]->column, 0);
  EXPECT_NE(f.manager.primary(), before[0]);
  EXPECT_EQ(f.print(), "abc|");
}

TEST(SortCursors, SortsByLineThenColumnOnlyWhileUnsorted) {
  const TextBuffer buffer("abc\ndef");
  CursorManager manager(buffer);
  const auto a = cursorAt(1, 0);
  const auto b = cursorAt(0, 2);
  const auto c = cursorAt(0, 1);
  manager.setCursors({a, b, c});
  manager.sortCursors();
  EXPECT_EQ(manager.cursors(), (LiveCursorList{c, b, a}));
  // Sorted once, a later change of order is not sorted again.
  c->line = 1;
  c->column = 3;
  manager.sortCursors();
  EXPECT_EQ(manager.cursors(), (LiveCursorList{c, b, a}));
}

}  // namespace
}  // namespace zanfo::editor

/*
 * Runs cursor moves on small marked texts and checks where the cursors end up. In the texts "|" is
 * a cursor and "<" and ">" bound its selection, so "<ab>|" ends at its cursor and "|<ab>" starts
 * there. Cases that take one move go through a table and compare the printed text. Runs of moves
 * keep a CursorFixture, because the remembered cell, the anchor and the page size carry over from
 * one call to the next. Clamping, reset and the manager's starting state are checked at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/core/cursor/cursor_manager.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor {
namespace {

using testing::CursorFixture;
using testing::runOnCursors;

// One move on one marked text; select says whether the move extends a selection or drops it.
struct MoveCase {
  const char* input;
  const char* direction;
  bool select;
  const char* expected;
};

// The trace names input, direction and select, since a single expectation serves the whole table
// and would not tell which row failed.
void expectMoves(const std::vector<MoveCase>& cases) {
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + c.direction + (c.select ? " select" : ""));
    EXPECT_EQ(runOnCursors(c.input, [&](CursorManager& m) { m.move(c.direction, c.select); }),
              c.expected);
  }
}

// Line ends are stepped over as one character, so right from (0, 2) in "ab\ncd" gives (1, 0). At
// the start or end of the buffer, and on the first or last line for up and down, the cursor stays
// where it is.
TEST(CursorMove, StepsByCharacterAndLine) {
  expectMoves({
      {"a|b\ncd", "right", false, "ab|\ncd"},
      {"ab|\ncd", "right", false, "ab\n|cd"},
      {"ab\ncd|", "right", false, "ab\ncd|"},
      {"ab\n|cd", "left", false, "ab|\ncd"},
      {"|ab\ncd", "left", false, "|ab\ncd"},
      {"ab\nc|d", "up", false, "a|b\ncd"},
      {"a|b\ncd", "up", false, "a|b\ncd"},
      {"a|b\ncd", "down", false, "ab\nc|d"},
      {"ab\nc|d", "down", false, "ab\nc|d"},
      {"ab\nc|d", "lineEnd", false, "ab\ncd|"},
      {"ab\nc|d", "documentStart", false, "|ab\ncd"},
      {"a|b\ncd", "documentEnd", false, "ab\ncd|"},
      {"a|b\ncd\n", "documentEnd", false, "ab\ncd\n|"},
      {"a|b|c", "right", false, "ab|c|"},
  });
}

// The anchor stays put while the cursor moves, even when the two meet: "a<b>|c" with left gives
// "a<>|bc", an empty selection that still has its anchor. A move that goes nowhere sets an anchor
// as well, and so does a direction text the manager does not know.
TEST(CursorMove, ExtendsSelections) {
  expectMoves({
      {"a|bc", "right", true, "a<b>|c"},
      {"a<b>|c", "left", true, "a<>|bc"},
      {"a<b>|c", "right", true, "a<bc>|"},
      {"|abc", "left", true, "<>|abc"},
      {"ab\nc|d", "up", true, "a|<b\nc>d"},
      {"a|b\ncd", "down", true, "a<b\nc>|d"},
      {"ab\nc|d", "documentStart", true, "|<ab\nc>d"},
      {"a|b\ncd", "documentEnd", true, "a<b\ncd>|"},
      {"  a|b", "lineStart", true, "  |<a>b"},
      {"a|bc", "lineEnd", true, "a<bc>|"},
      {"a|b", "sideways", true, "a<>|b"},
  });
}

// Left and right go to the start and end of the range, whichever side the cursor is on, and take
// no further step. Up counts from the start and down from the end: with the range (1, 2) to (4,
// 9), up lands on (0, 2) and down on (5, 9). On the last line down only drops the selection.
TEST(CursorMove, WithoutSelectCollapsesSelections) {
  expectMoves({
      {"ab<cdefgh>|ij", "left", false, "ab|cdefghij"},
      {"ab<cdefgh>|ij", "right", false, "abcdefgh|ij"},
      {"ab|<cdefgh>ij", "right", false, "abcdefgh|ij"},
      {"ab|<cdefgh>ij", "left", false, "ab|cdefghij"},
      {"ab<cdefgh>|ijklmnopqrst", "lineEnd", false, "abcdefghijklmnopqrst|"},
      {"<ab>|", "sideways", false, "ab|"},
      {"0123\n01<23\n0123\n0123\n012345678>|9\n0123456789", "up", false,
       "01|23\n0123\n0123\n0123\n0123456789\n0123456789"},
      {"0123\n01<23\n0123\n0123\n012345678>|9\n0123456789xx", "down", false,
       "0123\n0123\n0123\n0123\n0123456789\n012345678|9xx"},
      {"01<23\n012345678>|9", "down", false, "0123\n012345678|9"},
  });
}

// The target is the first character that is not blank, or column 0 if the cursor is already there.
// In "    abc" column 7 goes to 4, 4 to 0 and 0 to 4. On a line of blanks alone the indent is the
// whole line, so from its end the cursor goes to 0.
TEST(CursorMove, SmartHomeTogglesBetweenIndentAndColumnZero) {
  expectMoves({
      {"    abc|", "lineStart", false, "    |abc"},
      {"    |abc", "lineStart", false, "|    abc"},
      {"|    abc", "lineStart", false, "    |abc"},
      {"ab|c", "lineStart", false, "|abc"},
      {"|abc", "lineStart", false, "|abc"},
      {"   |", "lineStart", false, "|   "},
      {"|", "lineStart", false, "|"},
      {"|\tab", "lineStart", false, "\t|ab"},
      {"x\n  y|z", "lineStart", false, "x\n  |yz"},
  });
}

TEST(CursorMove, VerticalMovesKeepTheDesiredColumnAcrossShortLines) {
  CursorFixture f("0123456789|ab\nxyz\n0123456789abcde");
  f.manager.move("down");
  EXPECT_EQ(f.print(), "0123456789ab\nxyz|\n0123456789abcde");
  // The cursor is at column 3, the end of "xyz", but the cell it started from is kept for the next
  // vertical move.
  EXPECT_EQ(f.manager.primary()->desiredCell, 10);
  f.manager.move("down");
  EXPECT_EQ(f.print(), "0123456789ab\nxyz\n0123456789|abcde");
  f.manager.move("up");
  f.manager.move("up");
  EXPECT_EQ(f.print(), "0123456789|ab\nxyz\n0123456789abcde");
  // A horizontal step forgets the remembered column.
  f.manager.move("down");
  // Left goes from column 3 to 2 on "xyz" and drops the 10, so the next down aims at cell 2.
  f.manager.move("left");
  f.manager.move("down");
  EXPECT_EQ(f.print(), "0123456789ab\nxyz\n01|23456789abcde");
}

TEST(CursorMove, PageMovesGoByThePageSize) {
  std::string lines;
  for (int i = 0; i < 100; ++i) {
    if (i) lines += '\n';
    lines += std::to_string(i);
    lines += "abc";
  }
  CursorFixture f(lines + "|");
  EXPECT_EQ(f.manager.pageSize(), 30);
  f.manager.reset(95, 2);
  // 95 + 30 is past the end, so the cursor stops on the last line, 99, and the page up that
  // follows counts from there: 99 - 30 = 69.
  f.manager.move("pageDown");
  EXPECT_EQ(f.manager.primary()->line, 99);
  EXPECT_EQ(f.manager.primary()->column, 2);
  f.manager.move("pageUp");
  EXPECT_EQ(f.manager.primary()->line, 69);
  f.manager.setPageSize(7);
  f.manager.move("pageUp", true);
  EXPECT_EQ(f.manager.primary()->line, 62);
  EXPECT_EQ(f.manager.primary()->selectionAnchor, (TextPosition{69, 2}));
  f.manager.reset(10, 4);
  f.manager.setPageSize(30);
  f.manager.move("pageUp");
  EXPECT_EQ(f.manager.primary()->line, 0);
  EXPECT_EQ(f.manager.primary()->column, 4);
  // The desired column survives a page over a short line.
  f.manager.setPageSize(1);
  f.manager.reset(10, 5);
  f.manager.move("pageUp");
  EXPECT_EQ(f.manager.primary()->column, 4);
  f.manager.move("pageDown");
  EXPECT_EQ(f.manager.primary()->column, 5);
}

TEST(CursorMove, PageSizesBelowOneAndHugeOnesStayInTheBuffer) {
  CursorFixture f("a\nb|\nc");
  f.manager.setPageSize(0);
  f.manager.move("pageDown");
  EXPECT_EQ(f.manager.primary()->line, 2);
  // Line plus or minus this size must be held to the buffer without overflowing the 64-bit line
  // number.
  f.manager.setPageSize(std::numeric_limits<std::int64_t>::max());
  f.manager.move("pageUp");
  EXPECT_EQ(f.manager.primary()->line, 0);
  f.manager.move("pageDown");
  EXPECT_EQ(f.manager.primary()->line, 2);
}

TEST(CursorMove, OtherStepsForgetTheDesiredCell) {
  CursorFixture f("ab\n|cd");
  for (const char* direction : {"left", "right", "lineStart", "lineEnd", "documentStart"}) {
    // Set afresh for each direction, because the move before has just cleared it.
    f.manager.primary()->desiredCell = 9;
    f.manager.move(direction);
    EXPECT_EQ(f.manager.primary()->desiredCell, std::nullopt) << direction;
  }
}

// A cursor never rests inside a multi-byte character: "left" and "right" step over whole
// characters, and a vertical move keeps the cell on screen, not the byte column.
TEST(CursorMove, StepsOverWholeUtf8Characters) {
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xAC"
  // directly before "b" would be read as one longer escape. In the down cases cell 1 is byte 2 on
  // the second line, after the two-byte é.
  expectMoves({
      {"|\xC3\xA9x", "right", false, "\xC3\xA9|x"},
      {"\xC3\xA9|x", "left", false, "|\xC3\xA9x"},
      {"a|\xE2\x82\xAC"
       "b",
       "right", false, "a\xE2\x82\xAC|b"},
      {"a\xE2\x82\xAC|b", "left", false,
       "a|\xE2\x82\xAC"
       "b"},
      {"|\xF0\x9F\x98\x80", "right", true, "<\xF0\x9F\x98\x80>|"},
      {"\xF0\x9F\x98\x80|", "left", true, "|<\xF0\x9F\x98\x80>"},
      {"a|bc\n\xC3\xA9x", "down", false, "abc\n\xC3\xA9|x"},
      {"ab|c\n\xC3\xA9x", "down", false, "abc\n\xC3\xA9x|"},
      // Invalid bytes are characters of their own.
      {"|\x80\x80", "right", false, "\x80|\x80"},
      {"|\xC3"
       "a",
       "right", false, "\xC3|a"},
  });
}

// The euro sign takes bytes 1 to 3 and y is at 4, so right from column 2 gives 4 and left from
// column 3 gives 1.
TEST(CursorMove, ACursorLeftInsideACharacterMovesToItsEdges) {
  CursorFixture f("x\xE2\x82\xACy|");
  f.manager.primary()->column = 2;  // set by hand inside the euro sign
  f.manager.move("right");
  EXPECT_EQ(f.manager.primary()->column, 4);
  f.manager.primary()->column = 3;
  f.manager.move("left");
  EXPECT_EQ(f.manager.primary()->column, 1);
}

// Moves do not clamp a column set by hand first. Column 10 on the three-byte line counts as its
// end for right, which goes on to the next line, while left just subtracts one.
TEST(CursorMove, ACursorBeyondItsLineMovesFromWhereItStands) {
  CursorFixture f("abc\nd|");
  f.manager.reset(0, 0);
  f.manager.primary()->column = 10;
  f.manager.move("right");
  EXPECT_EQ(f.print(), "abc\n|d");
  f.manager.reset(0, 0);
  f.manager.primary()->column = 10;
  f.manager.move("left");
  EXPECT_EQ(f.manager.primary()->column, 9);
  f.manager.primary()->column = -3;
  f.manager.move("right");
  EXPECT_EQ(f.manager.primary()->column, 0);
}

// (5, 100) is clamped to (2, 3), the end of "efg".
TEST(MoveToPosition, MovesOnlyThePrimaryCursorToTheClampedPosition) {
  CursorFixture f("|ab\ncd|\nefg");
  const auto primary = f.manager.primary();
  f.manager.moveToPosition(5, 100);
  // The list is not sorted again: the primary cursor stays first, past the other one.
  const auto& cursors = f.manager.cursors();
  ASSERT_EQ(cursors.size(), 2u);
  EXPECT_EQ(cursors[0], primary);
  EXPECT_EQ(*cursors[0], (CursorState{2, 3, std::nullopt, std::nullopt}));
  EXPECT_EQ(*cursors[1], (CursorState{1, 2, std::nullopt, std::nullopt}));
  // Onto another cursor: the two merge into the primary one.
  CursorFixture g("|ab\ncd\nefg|");
  g.manager.moveToPosition(5, 100);
  EXPECT_EQ(g.print(), "ab\ncd\nefg|");
  EXPECT_EQ(g.manager.cursors().size(), 1u);
}

// The first selecting call sets the anchor at column 1 and the second leaves it there; a call
// without select removes it.
TEST(MoveToPosition, KeepsTheFirstAnchorWhileSelecting) {
  CursorFixture f("a|bcdef");
  f.manager.moveToPosition(0, 3, true);
  f.manager.moveToPosition(0, 5, true);
  EXPECT_EQ(f.print(), "a<bcde>|f");
  f.manager.moveToPosition(0, 0, false);
  EXPECT_EQ(f.print(), "|abcdef");
}

// The é takes bytes 1 and 2, so column 2 would split it and the cursor goes back to its start.
TEST(MoveToPosition, SnapsToACharacterBoundary) {
  CursorFixture f("|a\xC3\xA9");
  f.manager.moveToPosition(0, 2);
  EXPECT_EQ(f.manager.primary()->column, 1);
}

TEST(Reset, LeavesOneClampedCursor) {
  CursorFixture f("<ab>|\nc|d\n|ef|");
  f.manager.reset(-3, -1);
  EXPECT_EQ(f.print(), "|ab\ncd\nef");
  f.manager.reset(9, 9);
  EXPECT_EQ(f.print(), "ab\ncd\nef|");
  EXPECT_EQ(f.manager.primary()->desiredCell, std::nullopt);
  f.manager.reset(0, 0);
  EXPECT_EQ(f.manager.cursors().size(), 1u);
}

// The line is clamped first, as the column's limit is the length of that line. Column 2 of
// "f\xC3\xA9" is inside the é and becomes 1, while 3 is the line's end and stays.
TEST(Clamp, HoldsLinesAndColumnsToTheBuffer) {
  CursorFixture f("abc\nde\nf\xC3\xA9|");
  EXPECT_EQ(f.manager.clampLine(7), 2);
  EXPECT_EQ(f.manager.clampLine(-1), 0);
  EXPECT_EQ(f.manager.clampColumn(1, 99), 2);
  EXPECT_EQ(f.manager.clampColumn(1, -4), 0);
  EXPECT_EQ(f.manager.clampColumn(2, 2), 1);
  EXPECT_EQ(f.manager.clampColumn(2, 3), 3);
}

TEST(CursorManager, StartsWithOneCursorAtTheOrigin) {
  const TextBuffer buffer("abc");
  CursorManager manager(buffer);
  // Called twice after the manager is built: repeating it must do no harm, and the cursor must
  // still be at the origin.
  initCoreCursorCursorManager();
  initCoreCursorCursorManager();
  ASSERT_EQ(manager.cursors().size(), 1u);
  const CursorState& cursor = *manager.primary();
  EXPECT_EQ(cursor, (CursorState{0, 0, std::nullopt, std::nullopt}));
  EXPECT_EQ(manager.pageSize(), 30);
  // The manager refers to the caller's buffer and makes no copy, so the buffer has to outlive it.
  EXPECT_EQ(&manager.buffer(), &buffer);
}

// Direction texts are matched by case, and an unknown one gives no value. move takes the
// enumerator as well as the text.
TEST(CursorManager, ParsesDirectionTexts) {
  EXPECT_EQ(parseMoveDirection("pageDown"), MoveDirection::pageDown);
  EXPECT_EQ(parseMoveDirection("lineStart"), MoveDirection::lineStart);
  EXPECT_EQ(parseMoveDirection("Left"), std::nullopt);
  CursorFixture f("a|b");
  f.manager.move(MoveDirection::right, true);
  EXPECT_EQ(f.print(), "a<b>|");
}

}  // namespace
}  // namespace zanfo::editor

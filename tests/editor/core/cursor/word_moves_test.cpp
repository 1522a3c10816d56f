/*
 * Checks moveByWord on whole documents: where each press stops, how it crosses lines, and what it
 * does to selections. Most tests give a marked text, run the move and compare the printed marks,
 * so position and anchor are checked together. A line's end and the next line's start are separate
 * stops. With several cursors, those that land on the same place become one.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/core/cursor/cursor_manager.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor {
namespace {

using testing::CursorFixture;
using testing::runOnCursors;

struct WordMoveCase {
  const char* input;
  const char* direction;
  bool select;
  const char* expected;
};

TEST(MoveByWord, MovesWordByWordAndCrossesLineEnds) {
  // A direction other than "left" moves right, as "sideways" and "up" show. In the last case both
  // cursors reach column 3 and merge into one.
  const WordMoveCase cases[] = {
      {"foo |bar\n\n  baz.qux\nend", "left", false, "|foo bar\n\n  baz.qux\nend"},
      {"|foo bar", "left", false, "|foo bar"},
      {"foo bar\n|\n  baz.qux\nend", "left", false, "foo bar|\n\n  baz.qux\nend"},
      {"foo bar\n\n|  baz.qux\nend", "left", true, "foo bar\n|<\n>  baz.qux\nend"},
      {"foo|Bar", "right", false, "fooBar|"},
      {"foo|Bar", "left", false, "|fooBar"},
      {"getHTTP|Response", "left", false, "get|HTTPResponse"},
      {"x = |foo_bar2.baz", "right", false, "x = foo_bar2|.baz"},
      {"x = foo_bar2|.baz", "right", false, "x = foo_bar2.|baz"},
      {"a..|.b", "right", false, "a...|b"},
      {"1.5e3|", "left", false, "1.|5e3"},
      {"foo |bar", "sideways", false, "foo bar|"},
      {"foo |bar", "up", false, "foo bar|"},
      {"f|oo b|ar baz", "right", false, "foo| bar| baz"},
      {"a|b|c", "right", false, "abc|"},
  };
  for (const WordMoveCase& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + c.direction);
    EXPECT_EQ(runOnCursors(c.input, [&](CursorManager& m) { m.moveByWord(c.direction, c.select); }),
              c.expected);
  }
}

TEST(MoveByWord, WalksRightThroughADocument) {
  CursorFixture f("|foo bar\n\n  baz.qux\nend");
  // From a line's end a press goes to column 0 of the next line, not on to its first word; the
  // indent is skipped by the press after that. The last stop is listed twice because a press at
  // the document's end changes nothing.
  const char* stops[] = {
      "foo| bar\n\n  baz.qux\nend", "foo bar|\n\n  baz.qux\nend", "foo bar\n|\n  baz.qux\nend",
      "foo bar\n\n|  baz.qux\nend", "foo bar\n\n  baz|.qux\nend", "foo bar\n\n  baz.|qux\nend",
      "foo bar\n\n  baz.qux|\nend", "foo bar\n\n  baz.qux\n|end", "foo bar\n\n  baz.qux\nend|",
      "foo bar\n\n  baz.qux\nend|",
  };
  for (const char* stop : stops) {
    f.manager.moveByWord("right");
    EXPECT_EQ(f.print(), stop);
    // A move by word leaves no remembered cell, so a later vertical move has no older column to
    // return to.
    EXPECT_EQ(f.manager.primary()->desiredCell, std::nullopt);
  }
}

TEST(MoveByWord, WalksLeftThroughADocument) {
  CursorFixture f("foo bar\n\n  baz.qux\nend|");
  // Going left, the start of baz and column 0 before its indent are two stops. The document's
  // start is repeated to show that a further press stays there.
  const char* stops[] = {
      "foo bar\n\n  baz.qux\n|end", "foo bar\n\n  baz.qux|\nend", "foo bar\n\n  baz.|qux\nend",
      "foo bar\n\n  baz|.qux\nend", "foo bar\n\n  |baz.qux\nend", "foo bar\n\n|  baz.qux\nend",
      "foo bar\n|\n  baz.qux\nend", "foo bar|\n\n  baz.qux\nend", "foo |bar\n\n  baz.qux\nend",
      "|foo bar\n\n  baz.qux\nend", "|foo bar\n\n  baz.qux\nend",
  };
  for (const char* stop : stops) {
    f.manager.moveByWord("left");
    EXPECT_EQ(f.print(), stop);
  }
}

TEST(MoveByWord, SelectingKeepsTheFirstAnchorAndDoesNotCollapseFirst) {
  CursorFixture f("foo| bar\nx");
  f.manager.moveByWord("right", true);
  EXPECT_EQ(f.print(), "foo< bar>|\nx");
  // The anchor remains at column 3 of the first line while the cursor crosses the line break.
  f.manager.moveByWord("right", true);
  EXPECT_EQ(f.print(), "foo< bar\n>|x");

  // Without select the move starts from the cursor, not from an edge of the selection.
  EXPECT_EQ(runOnCursors("<f>|oo bar", [](CursorManager& m) { m.moveByWord("right", true); }),
            "<foo>| bar");
  EXPECT_EQ(runOnCursors("<f>|oo bar", [](CursorManager& m) { m.moveByWord("right"); }),
            "foo| bar");
  // The cursor cannot move, yet its anchor is set, which leaves an empty selection.
  EXPECT_EQ(runOnCursors("|foo", [](CursorManager& m) { m.moveByWord("left", true); }), "<>|foo");
}

TEST(MoveByWord, ACursorBeyondItsLineMovesAsFromTheLineEnd) {
  CursorFixture f("foo bar\n\n  baz|");
  f.manager.reset(0, 0);
  // The line has 7 characters, so column 10 counts as 7 and the move left stops at bar, column 4.
  f.manager.primary()->column = 10;
  f.manager.moveByWord("left");
  EXPECT_EQ(f.manager.primary()->column, 4);
  f.manager.primary()->column = 10;
  f.manager.moveByWord("right");
  EXPECT_EQ(f.print(), "foo bar\n|\n  baz");
  // On the empty line, column 2 only comes back to column 0; from column 0 itself the same press
  // would cross to the line above.
  f.manager.primary()->column = 2;
  f.manager.moveByWord("left");
  EXPECT_EQ(f.print(), "foo bar\n|\n  baz");
  f.manager.reset(2, 5);
  // Here no next line exists, so the move right ends at the line's real end, column 5.
  f.manager.primary()->column = 9;
  f.manager.moveByWord("right");
  EXPECT_EQ(f.manager.primary()->column, 5);
}

TEST(MoveByWord, KeepsToCharacterBoundaries) {
  EXPECT_EQ(runOnCursors("|caf\xC3\xA9 ok", [](CursorManager& m) { m.moveByWord("right"); }),
            "caf\xC3\xA9| ok");
  EXPECT_EQ(runOnCursors("caf\xC3\xA9|", [](CursorManager& m) { m.moveByWord("left"); }),
            "|caf\xC3\xA9");
  // Both characters are taken as one word of six bytes, and the punctuation stops the move.
  EXPECT_EQ(runOnCursors("x |\xE4\xB8\x96\xE7\x95\x8C.",
                         [](CursorManager& m) { m.moveByWord("right", true); }),
            "x <\xE4\xB8\x96\xE7\x95\x8C>|.");
}

TEST(MoveByWord, MovesEveryCursorBeforeOneMerge) {
  std::string marked;
  for (int i = 0; i < 10; ++i) {
    marked += 'w';
    marked += std::to_string(i);
    marked += " |x\n";
  }
  // Each of the ten cursors has a line to itself and only passes its x, so none may merge or be
  // lost.
  CursorFixture f(marked + "end");
  f.manager.moveByWord("right");
  std::string expected;
  for (int i = 0; i < 10; ++i) {
    expected += 'w';
    expected += std::to_string(i);
    expected += " x|\n";
  }
  EXPECT_EQ(f.print(), expected + "end");
  EXPECT_EQ(f.manager.cursors().size(), 10u);
}

}  // namespace
}  // namespace zanfo::editor

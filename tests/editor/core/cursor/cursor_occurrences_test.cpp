/*
 * Checks the commands that add cursors: at a given position, on the line above or below, and on
 * occurrences of the selected text or of the word at the cursor. Most cases run one command on a
 * marked text and compare the printed result. A fixture is kept where a second call has to build
 * on the list the first one left, or where the records themselves are checked for order, anchor
 * and desired cell.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/core/cursor/cursor_manager.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor {
namespace {

using testing::CursorFixture;
using testing::runOnCursors;

// Marked text before and after the command, with "|" for a cursor and "<" and ">" around its
// selection.
struct CommandCase {
  const char* input;
  const char* expected;
};

// Each row gets cursors of its own from its input, so rows cannot affect one another.
void expectCommand(const std::vector<CommandCase>& cases,
                   const std::function<void(CursorManager&)>& command) {
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(runOnCursors(c.input, command), c.expected);
  }
}

TEST(AddCursorAt, AddsAClampedCursorUnlessOneStandsThere) {
  CursorFixture f("|ab\ncd\nefg");
  // Clamped to (2, 3), the end of the last line.
  f.manager.addCursorAt(100, 100);
  EXPECT_EQ(f.print(), "|ab\ncd\nefg|");
  EXPECT_EQ(f.manager.cursors().back()->desiredCell, std::nullopt);
  f.manager.addCursorAt(1, 1);
  EXPECT_EQ(f.print(), "|ab\nc|d\nefg|");
  // Clamped to (0, 0), where the first cursor already stands, so the list keeps its three cursors.
  f.manager.addCursorAt(-5, -5);
  EXPECT_EQ(f.manager.cursors().size(), 3u);

  // Only the position counts: a cursor that ends a selection at (0, 3) also keeps a new one from
  // being added there.
  expectCommand({{"<abc>|\nd", "<abc>|\nd"}}, [](CursorManager& m) { m.addCursorAt(0, 3); });
  expectCommand({{"abc|\nd", "abc|\nd"}}, [](CursorManager& m) { m.addCursorAt(0, 50); });
  expectCommand({{"ab|c", "|ab|c"}}, [](CursorManager& m) { m.addCursorAt(-5, -5); });
  // A cursor added inside a selection stays a cursor of its own.
  expectCommand({{"a<bcd>|e", "a<b|cd>|e"}}, [](CursorManager& m) { m.addCursorAt(0, 2); });
  // Snapped to the start of the character it would split.
  expectCommand({{"|a\xC3\xA9", "|a|\xC3\xA9"}}, [](CursorManager& m) { m.addCursorAt(0, 2); });
}

// A source on the first or last line has no neighbour there and adds nothing. The new cursor takes
// the cell of its source but not its selection, and one that would land on an existing cursor
// leaves the list as it was.
TEST(AddCursorAboveAndBelow, AddOneCursorPerSourceOnTheNeighbourLine) {
  const auto above = [](CursorManager& m) { m.addCursorAbove(); };
  const auto below = [](CursorManager& m) { m.addCursorBelow(); };
  expectCommand({{"a|b\ncd", "a|b\ncd"},
                 {"ab\nc|d", "a|b\nc|d"},
                 {"only| line", "only| line"},
                 {"ab\nc<d>|", "ab|\nc<d>|"},
                 {"a|b\nc|d\nef", "a|b\nc|d\nef"}},
                above);
  expectCommand({{"ab\nc|d", "ab\nc|d"},
                 {"a|b\ncd", "a|b\nc|d"},
                 {"only| line", "only| line"},
                 {"<ab>|\ncd", "<ab>|\ncd|"},
                 {"a|b\nc|d\nef", "a|b\nc|d\ne|f"}},
                below);
}

TEST(AddCursorAboveAndBelow, KeepTheDesiredCellAtLineEnds) {
  CursorFixture f("abc\nabcdefgh|\nab\nabcdefghij");
  f.manager.addCursorBelow();
  EXPECT_EQ(f.print(), "abc\nabcdefgh|\nab|\nabcdefghij");
  EXPECT_EQ(f.manager.cursors()[1]->desiredCell, 8);
  // Both cursors are sources now. The one at (1, 8) makes another at (2, 2), which merges away;
  // the one at (2, 2) aims at its remembered cell 8 and lands on (3, 8).
  f.manager.addCursorBelow();
  EXPECT_EQ(f.print(), "abc\nabcdefgh|\nab|\nabcdefgh|ij");
  f.manager.addCursorAbove();
  EXPECT_EQ(f.print(), "abc|\nabcdefgh|\nab|\nabcdefgh|ij");
  EXPECT_EQ(f.manager.cursors().size(), 4u);

  // The new cursor stands at the same cell on screen, after the two-byte character.
  EXPECT_EQ(runOnCursors("x\xC3\xA9y\nab|c", [](CursorManager& m) { m.addCursorAbove(); }),
            "x\xC3\xA9|y\nab|c");
}

TEST(AddCursorAboveAndBelow, AMadeCursorThatLandsOnAnotherMergesAway) {
  // A cursor at (5, 10) aiming at cell 10, line 4 only four bytes long.
  CursorFixture f("0\n1\n2\n0123456789abc\nabcd\n0123456789|");
  f.manager.addCursorAbove();
  EXPECT_EQ(*f.manager.cursors()[0], (CursorState{4, 4, std::nullopt, 10}));
  // The cursor at (4, 4) still aims at cell 10 and makes (3, 10). The one at (5, 10) makes (4, 4)
  // again, which merges with the cursor there, so three remain.
  f.manager.addCursorAbove();
  EXPECT_EQ(f.print(), "0\n1\n2\n0123456789|abc\nabcd|\n0123456789|");
}

// Without a selection the text is the word at the cursor, or the run of blanks or punctuation
// there. Matches respect case, may lie inside longer words and do not overlap: "aa" is found once
// in "aaa". On an empty line there is no text and the cursors stay.
TEST(SelectAllOccurrences, SelectsEveryOccurrenceInTextOrder) {
  expectCommand(
      {
          {"f|oo bar foo", "<foo>| bar <foo>|"},
          {"|cat concatenate Cat", "<cat>| con<cat>|enate Cat"},
          {"a| b c", "a< >|b< >|c"},
          {"a|.b.c", "a<.>|b<.>|c"},
          {"x\n|\ny", "x\n|\ny"},
          {"<a\nb>|\na\nb", "<a\nb>|\n<a\nb>|"},
          {"<ab\n>|ab\nab", "<ab\n>|<ab\n>|ab"},
          {"x foo y fo|o", "x <foo>| y <foo>|"},
          {"<aa>|aa", "<aa>|<aa>|"},
          {"<aa>|a", "<aa>|a"},
          {"|caf\xC3\xA9 caf\xC3\xA9s", "<caf\xC3\xA9>| <caf\xC3\xA9>|s"},
      },
      [](CursorManager& m) { m.selectAllOccurrences(); });
}

TEST(SelectAllOccurrences, ReplacesAllCursorsAndMakesTheFirstOccurrencePrimary) {
  CursorFixture f("one two one\nx| one|");
  // Swapped so that the cursor at (1, 5) is primary and its word "one" is searched for; the one at
  // (1, 1) would give the space after x.
  f.manager.setCursors({f.manager.cursors()[1], f.manager.cursors()[0]});
  f.manager.selectAllOccurrences();
  const auto& cursors = f.manager.cursors();
  ASSERT_EQ(cursors.size(), 3u);
  EXPECT_EQ(*cursors[0], (CursorState{0, 3, TextPosition{0, 0}, std::nullopt}));
  EXPECT_EQ(*cursors[2], (CursorState{1, 5, TextPosition{1, 2}, std::nullopt}));
}

TEST(SelectAllOccurrences, NeverSelectsInsideACharacter) {
  // The stray byte 0xA9 also occurs as the second byte of the é; only the stray one is a
  // character of its own.
  EXPECT_EQ(runOnCursors("\xC3\xA9 <\xA9>|", [](CursorManager& m) { m.selectAllOccurrences(); }),
            "\xC3\xA9 <\xA9>|");
}

// With no selection one call does two things: it selects the word and adds the next occurrence.
// The search goes on from the last cursor and wraps at the end of the buffer, and once each
// occurrence is selected a further call adds nothing.
TEST(AddNextOccurrence, SelectsTheWordThenTheNextOccurrenceWithWrap) {
  CursorFixture f("|foo x foo");
  f.manager.addNextOccurrence();
  EXPECT_EQ(f.print(), "<foo>| x <foo>|");
  f.manager.addNextOccurrence();
  EXPECT_EQ(f.print(), "<foo>| x <foo>|");
  EXPECT_EQ(f.manager.cursors().size(), 2u);

  CursorFixture g("foo <foo>| foo");
  g.manager.addNextOccurrence();
  EXPECT_EQ(g.print(), "foo <foo>| <foo>|");
  g.manager.addNextOccurrence();
  EXPECT_EQ(g.print(), "<foo>| <foo>| <foo>|");
  g.manager.addNextOccurrence();
  EXPECT_EQ(g.manager.cursors().size(), 3u);
}

// A word that occurs once is just selected. On an empty line the cursor gets an anchor on its own
// position, printed as "<>|".
TEST(AddNextOccurrence, EdgeCases) {
  const auto next = [](CursorManager& m) { m.addNextOccurrence(); };
  expectCommand(
      {
          {"|foo bar", "<foo>| bar"},
          {"x\n|\ny", "x\n<>|\ny"},
          {"<a\nb>|\na\nb", "<a\nb>|\n<a\nb>|"},
          // Sorted, not merged: touching selections stay two cursors.
          {"<aa>|aa", "<aa>|<aa>|"},
          {"ab|c abc", "<abc>| <abc>|"},
      },
      next);
  CursorFixture f("x\n|\ny");
  f.manager.addNextOccurrence();
  EXPECT_EQ(f.manager.primary()->desiredCell, std::nullopt);
}

// Searching from a backward selection's cursor would find the selected text itself, and
// comparing anchors only would not see it as selected: two cursors on one range.
TEST(AddNextOccurrence, ABackwardSelectionNeverGetsATwinOnItsRange) {
  CursorFixture f("|<foo> x foo");
  f.manager.addNextOccurrence();
  EXPECT_EQ(f.print(), "|<foo> x <foo>|");
  // The search wraps from (0, 9) to the range 0 to 3, which the first cursor holds with its anchor
  // at 3. It is recognised by its start and end, not by its anchor.
  f.manager.addNextOccurrence();
  EXPECT_EQ(f.print(), "|<foo> x <foo>|");
  EXPECT_EQ(f.manager.cursors().size(), 2u);

  // The only occurrence is the selection itself, so the search comes back to it and adds nothing.
  CursorFixture single("|<foo> x");
  single.manager.addNextOccurrence();
  EXPECT_EQ(single.print(), "|<foo> x");
  EXPECT_EQ(single.manager.cursors().size(), 1u);
}

}  // namespace
}  // namespace zanfo::editor

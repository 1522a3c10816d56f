// Cursor moves over characters as the user sees them (grapheme clusters): sideways they step
// over a letter and its accent, an emoji with its skin tone, a family joined by ZWJ, a flag, a
// syllable of jamo, and a malformed byte at a time; up and down they keep the cell on screen,
// landing on the boundary nearest it; words and added cursors never split a cluster. Several
// cursors move alike.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "editor/core/cursor/cursor_manager.h"
#include "editor/core/cursor/word_boundary.h"
#include "tests/editor/support/cluster_samples.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor {
namespace {

using testing::CursorFixture;
using testing::runOnCursors;

#define ACUTE_E CLUSTER_ACUTE_E
#define THUMBS CLUSTER_THUMBS
#define FAMILY CLUSTER_FAMILY
#define FLAG CLUSTER_FLAG
#define JAMO CLUSTER_JAMO
#define DOT_ACUTE ".\u0301"

struct Case {
  const char* input;
  const char* expected;
};

void expectCases(const char* what, std::initializer_list<Case> cases,
                 const std::function<void(CursorManager&)>& command) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(what) + " from " + c.input);
    EXPECT_EQ(runOnCursors(c.input, command), c.expected);
  }
}

TEST(ClusterMoves, RightAndLeftStepOverWholeClusters) {
  const auto right = [](CursorManager& m) { m.move("right"); };
  const auto left = [](CursorManager& m) { m.move("left"); };
  expectCases("right",
              {
                  {"caf|" ACUTE_E "!", "caf" ACUTE_E "|!"},
                  {"|" THUMBS "x", THUMBS "|x"},
                  {"|" FAMILY "x", FAMILY "|x"},
                  {"|" FLAG FLAG, FLAG "|" FLAG},
                  {"|" JAMO "x", JAMO "|x"},
                  {"|\xC0\x80", "\xC0|\x80"},
                  {"|" ACUTE_E "|" THUMBS "|" FAMILY, ACUTE_E "|" THUMBS "|" FAMILY "|"},
              },
              right);
  expectCases("left",
              {
                  {"caf" ACUTE_E "|!", "caf|" ACUTE_E "!"},
                  {"x" THUMBS "|", "x|" THUMBS},
                  {"x" FAMILY "|", "x|" FAMILY},
                  {FLAG FLAG "|", FLAG "|" FLAG},
                  {"x" JAMO "|", "x|" JAMO},
                  {"\xC0\x80|", "\xC0|\x80"},
                  {ACUTE_E "|" THUMBS "|" FAMILY "|", "|" ACUTE_E "|" THUMBS "|" FAMILY},
              },
              left);
  expectCases("right, selecting",
              {{"|" FAMILY FLAG, "<" FAMILY ">|" FLAG},
               {"<" ACUTE_E ">|" ACUTE_E, "<" ACUTE_E ACUTE_E ">|"}},
              [](CursorManager& m) { m.move("right", true); });
}

TEST(ClusterMoves, ACursorInsideAClusterStepsToItsEdges) {
  CursorFixture f("x" FAMILY "y|");
  f.manager.primary()->column = 5;  // set by hand after the man, before the joiner
  f.manager.move("right");
  EXPECT_EQ(f.print(), "x" FAMILY "|y");
  f.manager.primary()->column = 5;
  f.manager.move("left");
  EXPECT_EQ(f.print(), "x|" FAMILY "y");
}

TEST(ClusterMoves, UpAndDownKeepTheCellOnScreen) {
  const auto down = [](CursorManager& m) { m.move("down"); };
  const auto up = [](CursorManager& m) { m.move("up"); };
  expectCases("down",
              {
                  // From cell 20 of an ASCII line to cell 20 of a line of ideographs.
                  {"01234567890123456789|0123\n字字字字字字字字字字字字",
                   "012345678901234567890123\n字字字字字字字字字字|字字"},
                  // The middle of a wide character: an exact half goes to its start.
                  {"abc|\n字字", "abc\n字|字"},
                  {"字|字\nabcdef", "字字\nab|cdef"},
                  {FAMILY "|x\nabcdef", FAMILY "x\nab|cdef"},
                  {"ab|c\n" ACUTE_E ACUTE_E ACUTE_E, "abc\n" ACUTE_E ACUTE_E "|" ACUTE_E},
                  {"ab|c\n\xC0\x80\x80", "abc\n\xC0\x80|\x80"},
                  // Several cursors keep their own cells.
                  {"|ab|cd|\n字字字", "abcd\n|字|字|字"},
              },
              down);
  expectCases("up",
              {
                  // From cell 18 of "İSTANBUL…" to cell 18 of a line of Turkish letters.
                  {"İıŞşĞğİıŞşĞğİıŞşĞğİıŞşĞğ\nİSTANBULİSTANBULİS|TANBUL",
                   "İıŞşĞğİıŞşĞğİıŞşĞğ|İıŞşĞğ\nİSTANBULİSTANBULİSTANBUL"},
                  {"x" THUMBS "y\nabc|", "x" THUMBS "|y\nabc"},
                  {"x" FLAG "y\nab|c", "x|" FLAG "y\nabc"},
                  {"x" JAMO "y\nabcd|", "x" JAMO "y|\nabcd"},
              },
              up);
}

TEST(ClusterMoves, ARunOfVerticalMovesKeepsItsCellAcrossShortLines) {
  CursorFixture f("字字字|字\nab\n字字字字");
  f.manager.move("down");
  EXPECT_EQ(f.print(), "字字字字\nab|\n字字字字");
  EXPECT_EQ(f.manager.primary()->desiredCell, 6);
  f.manager.move("down");
  EXPECT_EQ(f.print(), "字字字字\nab\n字字字|字");
  f.manager.setPageSize(2);
  f.manager.move("pageUp");
  EXPECT_EQ(f.print(), "字字字|字\nab\n字字字字");
  f.manager.move("pageDown");
  EXPECT_EQ(f.print(), "字字字字\nab\n字字字|字");
}

TEST(ClusterMoves, WordsAndAddedCursorsNeverSplitAClusterAcrossTheirEdges) {
  // An accent on a full stop is punctuation with it.
  expectCases("word right",
              {{"|x " DOT_ACUTE "y", "x| " DOT_ACUTE "y"},
               {"x| " DOT_ACUTE "y", "x " DOT_ACUTE "|y"},
               {"|" THUMBS "abc " FLAG, THUMBS "abc| " FLAG}},
              [](CursorManager& m) { m.moveByWord("right"); });
  expectCases(
      "word left",
      {{"x " DOT_ACUTE "y|", "x " DOT_ACUTE "|y"}, {"x " DOT_ACUTE "|y", "x |" DOT_ACUTE "y"}},
      [](CursorManager& m) { m.moveByWord("left"); });
  expectCases("cursor above, at the same cell",
              {{FAMILY "x\nab|c", FAMILY "|x\nab|c"}, {"字字\na|b", "|字字\na|b"}},
              [](CursorManager& m) { m.addCursorAbove(); });
  // A double click on an accented full stop selects it whole.
  EXPECT_EQ(getWordAtColumn("x " DOT_ACUTE "y", 2), (std::array<std::int64_t, 2>{2, 5}));
  EXPECT_EQ(getWordAtColumn("ab" ACUTE_E " c", 1), (std::array<std::int64_t, 2>{0, 5}));
  // The next occurrence of "cafe" is no occurrence where its e carries an accent.
  expectCases("next occurrence",
              {{"<cafe>| caf" ACUTE_E " cafe", "<cafe>| caf" ACUTE_E " <cafe>|"}},
              [](CursorManager& m) { m.addNextOccurrence(); });
}

#undef ACUTE_E
#undef THUMBS
#undef FAMILY
#undef FLAG
#undef JAMO
#undef DOT_ACUTE

}  // namespace
}  // namespace zanfo::editor

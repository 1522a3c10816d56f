// Cursors added above and below one press at a time, the list read between presses as a frame
// reads it: each press adds the cursors the whole pass would add, and looks only at the cursors
// that can still add one, so the 20,000th costs what the first did.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/core/cursor/cursor_manager.h"
#include "tests/editor/support/cursor_text.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using testing::CursorFixture;

std::vector<CursorState> valuesOfCursors(const CursorManager& manager) {
  std::vector<CursorState> values;
  for (const CursorState& cursor : manager.readCursors())
    values.push_back(cursor);
  return values;
}

struct StackCase {
  const char* input;
  // Each press: +1 below, -1 above.
  std::vector<int> presses;
  const char* expected;
};

TEST(CursorStacks, PressesOneAfterTheOtherGrowTheStackAsEachWholePassWould) {
  const StackCase cases[] = {
      {"a|bc\nd\nefg\nhi", {1, 1, 1}, "a|bc\nd|\ne|fg\nh|i"},
      {"a|bc\nd\nefg\nhi", {1, 1, 1, 1, 1}, "a|bc\nd|\ne|fg\nh|i"},
      {"ab\ncd\ne|f", {-1, -1, -1}, "a|b\nc|d\ne|f"},
      {"ab\nc|d\nef\ngh", {1, -1, 1, -1}, "a|b\nc|d\ne|f\ng|h"},
      // A selection stays with its cursor; the cursors made from it have none.
      {"a<bc>|d\nabcde\nab", {1, 1}, "a<bc>|d\nabc|de\nab|"},
      // Two cursors on a line: their cursors below meet on a short line and become one.
      {"a|bc|d\nx\nabcd", {1, 1}, "a|bc|d\nx|\na|bcd"},
      // The cell is kept on the line below: behind two letters of two bytes each.
      {"ab|c\n\xC3\xA9\xC3\xA9\nabc", {1, 1}, "ab|c\n\xC3\xA9\xC3\xA9|\nab|c"},
      // A cursor already below a cursor stops nothing further down.
      {"a|b\nc|d\nef\ngh", {1, 1}, "a|b\nc|d\ne|f\ng|h"},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.input);
    CursorFixture f(c.input);
    for (const int press : c.presses) {
      if (press > 0) {
        f.manager.addCursorBelow();
      } else {
        f.manager.addCursorAbove();
      }
      // What a frame reads between two presses.
      f.manager.positionsOnLines(0, 3);
      f.manager.selectionsOnLines(0, 3);
    }
    EXPECT_EQ(f.print(), c.expected);
  }
}

// A record changed behind the manager's back (which no caller may do: records are changed only
// through cursors() or primary()) shows which records a press reads. The whole pass would add a
// cursor below the changed one; a press reads only the cursors at the stack's edge.
TEST(CursorStacks, APressReadsOnlyTheCursorsThatCanStillAddOne) {
  std::string text;
  for (int line = 0; line < 20; ++line)
    text += "0123456789\n";
  CursorFixture f("|" + text);
  const std::shared_ptr<CursorState> first = f.manager.cursors().front();
  for (int press = 0; press < 5; ++press)
    f.manager.addCursorBelow();
  ASSERT_EQ(f.manager.readCursors().size(), 6u);
  // Its place below, (1, 7), is free: the whole pass would add a cursor there.
  first->desiredCell = 7;
  f.manager.addCursorBelow();
  EXPECT_EQ(f.manager.readCursors().size(), 7u);
  EXPECT_EQ(f.manager.readCursors().back().line, 6);
  // Once the list is taken to change it, the next press looks at every cursor again.
  f.manager.cursors();
  f.manager.addCursorBelow();
  EXPECT_EQ(f.manager.readCursors().size(), 9u);
  EXPECT_EQ(positionOf(f.manager.readCursors()[2]), (TextPosition{1, 7}));
}

// Oracle: the same presses on the same cursors, once with the list only read between presses
// and once taken between them (so that every press makes the whole pass), mixed with the other
// ways of adding and moving cursors and with edits of the text, give the same list every time.
TEST(CursorStacks, PressesReadingOnlyTheFrontierAgreeWithTheWholePass) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 60; ++round) {
    std::string text;
    for (int line = pick(1, 25); line > 0; --line) {
      for (int i = pick(0, 9); i > 0; --i)
        text += pick(0, 4) == 0 ? "\xC3\xA9" : "a";
      text += '\n';
    }
    TextBuffer fastBuffer(text);
    TextBuffer wholeBuffer(text);
    CursorManager fast(fastBuffer);
    CursorManager whole(wholeBuffer);
    const std::int64_t startLine = pick(0, static_cast<int>(fastBuffer.getLineCount()) - 1);
    const std::int64_t startColumn = pick(0, 9);
    fast.reset(startLine, startColumn);
    whole.reset(startLine, startColumn);
    for (int step = 0; step < 40; ++step) {
      const int what = pick(0, 11);
      SCOPED_TRACE("step " + std::to_string(step) + " does " + std::to_string(what));
      const auto both = [&](const std::function<void(CursorManager&)>& run) {
        run(fast);
        run(whole);
      };
      if (what <= 4) {
        both([](CursorManager& m) { m.addCursorBelow(); });
      } else if (what <= 7) {
        both([](CursorManager& m) { m.addCursorAbove(); });
      } else if (what == 8) {
        const int line = pick(0, 30);
        const int column = pick(0, 12);
        both([&](CursorManager& m) { m.addCursorAt(line, column); });
      } else if (what == 9) {
        both([](CursorManager& m) { m.move(MoveDirection::right, true); });
      } else if (what == 10) {
        const int line = pick(0, 30);
        const int column = pick(0, 12);
        both([&](CursorManager& m) { m.moveToPosition(line, column); });
      } else {
        // An edit of the text moves no cursor, but changes where the next ones go.
        const std::string inserted = pick(0, 1) == 0 ? "\n" : "aaaa";
        const auto at =
            static_cast<std::int64_t>(pick(0, static_cast<int>(fastBuffer.getLength())));
        fastBuffer.insert(at, inserted);
        wholeBuffer.insert(at, inserted);
      }
      fast.positionsOnLines(0, 5);
      fast.selectionsOnLines(0, 5);
      whole.cursors();
      ASSERT_EQ(valuesOfCursors(fast), valuesOfCursors(whole));
    }
  }
}

// A frame finds the cursors and selections of the lines in view whether or not the manager
// knows the list's order; the answers are the whole list's, filtered.
TEST(CursorStacks, TheCursorsAndSelectionsOfSomeLinesAreThoseOfTheWholeList) {
  CursorFixture f("a|b\n<cd>|\ne|f\ng|h\n|<ij>\nkl|");
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken);
    if (taken) f.manager.cursors();
    EXPECT_EQ(f.manager.positionsOnLines(1, 3),
              (std::vector<TextPosition>{{1, 2}, {2, 1}, {3, 1}}));
    EXPECT_EQ(f.manager.positionsOnLines(6, 9), std::vector<TextPosition>{});
    EXPECT_EQ(f.manager.selectionsOnLines(2, 4), (std::vector<SelectionRange>{{4, 0, 4, 2}}));
    EXPECT_EQ(f.manager.selectionsOnLines(0, 1), (std::vector<SelectionRange>{{1, 0, 1, 2}}));
  }
  CursorFixture bare("a|b\nc|d");
  bare.manager.addCursorBelow();
  EXPECT_TRUE(bare.manager.selectionsOnLines(0, 1).empty());
}

}  // namespace
}  // namespace zanfo::editor

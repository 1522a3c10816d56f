// Cursors added by runs of addCursorAt and addNextOccurrence join the list when it is next read.
// Whatever the run, the list must come out as adding them one at a time, reading the list after
// each, makes it: same records, same order, same merges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/core/cursor/cursor_manager.h"
#include "tests/editor/support/cursor_text.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using testing::CursorFixture;

std::vector<CursorState> valuesOf(const LiveCursorList& cursors) {
  std::vector<CursorState> values;
  for (const auto& cursor : cursors)
    values.push_back(*cursor);
  return values;
}

TEST(AdditionRuns, CursorsAddedInAnyOrderJoinInPositionOrder) {
  CursorFixture f("ab|cd\nefgh\nij");
  f.manager.addCursorAt(2, 1);
  f.manager.addCursorAt(0, 0);
  f.manager.addCursorAt(1, 3);
  f.manager.addCursorAt(0, 0);
  f.manager.addCursorAt(0, 2);
  EXPECT_EQ(f.print(), "|ab|cd\nefg|h\ni|j");
  EXPECT_EQ(*f.manager.primary(), (CursorState{0, 0, std::nullopt, std::nullopt}));
  EXPECT_EQ(f.manager.cursors().size(), 4u);
}

TEST(AdditionRuns, ARecordChangedInPlaceBetweenRunsIsTakenAsItStands) {
  CursorFixture f("abc\ndef\nghi|");
  f.manager.addCursorAt(0, 1);
  f.manager.addCursorAt(1, 1);
  // Read, then changed in place as an editing command would: the next addition sees it.
  f.manager.cursors()[1]->column = 2;
  f.manager.cursors()[0]->line = 2;
  f.manager.addCursorAt(2, 3);
  f.manager.addCursorAt(0, 0);
  EXPECT_EQ(f.print(), "|abc\nde|f\ng|hi|");
}

TEST(AdditionRuns, SwitchingBetweenTheTwoKindsOfAddition) {
  CursorFixture f("|foo x foo y foo");
  f.manager.addNextOccurrence();
  f.manager.addCursorAt(0, 5);
  f.manager.addNextOccurrence();
  EXPECT_EQ(f.print(), "<foo>| x| <foo>| y <foo>|");
}

TEST(AdditionRuns, AnAddedCursorOnTheSamePositionComesAfterTheOneThere) {
  // The search wraps to the first "ab", whose selection ends where the first cursor stands.
  CursorFixture f("ab| <ab>|");
  f.manager.addNextOccurrence();
  const std::vector<CursorState> expected{{0, 2, std::nullopt, std::nullopt},
                                          {0, 2, TextPosition{0, 0}, std::nullopt},
                                          {0, 5, TextPosition{0, 3}, std::nullopt}};
  EXPECT_EQ(valuesOf(f.manager.cursors()), expected);
}

TEST(AdditionRuns, AListOutOfOrderOrUnmergedIsTakenAsItStands) {
  // The last cursor of the list, not the one furthest down, gives the text; its occurrence after
  // it starts where the first cursor's selection starts.
  const TextBuffer buffer("foo foo foo");
  CursorManager manager(buffer);
  const auto second =
      std::make_shared<CursorState>(CursorState{0, 7, TextPosition{0, 4}, std::nullopt});
  const auto first =
      std::make_shared<CursorState>(CursorState{0, 3, TextPosition{0, 0}, std::nullopt});
  manager.setCursors({second, first});
  manager.addNextOccurrence();
  EXPECT_EQ(manager.cursors(), (LiveCursorList{second, first}));

  // Touching selections left unmerged by addNextOccurrence merge once a cursor is added.
  CursorFixture f("<aa>|aa");
  f.manager.addNextOccurrence();
  ASSERT_EQ(f.print(), "<aa>|<aa>|");
  f.manager.addCursorAt(0, 0);
  EXPECT_EQ(f.print(), "<|aaaa>|");
}

// What addCursorAt does, spelled out with the manager's other operations: add the cursor unless
// one stands there, sort, merge.
void addCursorOneAtATime(CursorManager& manager, std::int64_t line, std::int64_t column) {
  const std::int64_t clampedLine = manager.clampLine(line);
  const std::int64_t clampedColumn = manager.clampColumn(clampedLine, column);
  LiveCursorList cursors = manager.cursors();
  for (const auto& cursor : cursors) {
    if (cursor->line == clampedLine && cursor->column == clampedColumn) return;
  }
  cursors.push_back(std::make_shared<CursorState>(
      CursorState{clampedLine, clampedColumn, std::nullopt, std::nullopt}));
  manager.setCursors(cursors);
  manager.sortCursors();
  manager.mergeCursors();
}

// Two managers take the same operations; one adds cursors one at a time and reads its list after
// every operation, the other reads it only now and then, when both are compared.
void checkRuns(std::mt19937::result_type seed) {
  std::mt19937 random(seed);
  const auto pick = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  static const char* const words[] = {"foo", "fo", "o", "bar", " ", "\n", "foo\n", ".."};
  std::string text;
  for (std::int64_t i = pick(1, 40); i > 0; --i)
    text += words[pick(0, 7)];
  const TextBuffer buffer(text);
  CursorManager stepwise(buffer);
  CursorManager inRuns(buffer);
  const std::int64_t lines = buffer.getLineCount();

  for (int round = 0; round < 400; ++round) {
    const std::int64_t action = pick(0, 19);
    const auto both = [&](const auto& operation) {
      operation(stepwise);
      (void)stepwise.cursors();
      operation(inRuns);
    };
    if (action < 9) {
      const std::int64_t line = pick(-1, lines);
      const std::int64_t column = pick(-1, 12);
      addCursorOneAtATime(stepwise, line, column);
      inRuns.addCursorAt(line, column);
    } else if (action < 15) {
      both([](CursorManager& m) { m.addNextOccurrence(); });
    } else if (action == 15) {
      const bool right = pick(0, 1) == 0;
      const bool select = pick(0, 1) == 0;
      both([&](CursorManager& m) { m.move(right ? "right" : "left", select); });
    } else if (action == 16) {
      // A list out of position order: a run must not start from it as it stands.
      LiveCursorList shuffled = stepwise.cursors();
      std::shuffle(shuffled.begin(), shuffled.end(), random);
      LiveCursorList same;
      for (const auto& cursor : shuffled)
        same.push_back(std::make_shared<CursorState>(*cursor));
      stepwise.setCursors(shuffled);
      inRuns.setCursors(same);
    } else if (action == 17) {
      // Changed in place through a list just read; a cursor may end up beyond its line's end.
      const std::size_t which = static_cast<std::size_t>(
          pick(0, static_cast<std::int64_t>(stepwise.cursors().size()) - 1));
      const std::int64_t column = pick(0, 14);
      ASSERT_EQ(valuesOf(stepwise.cursors()), valuesOf(inRuns.cursors()));
      stepwise.cursors()[which]->column = column;
      inRuns.cursors()[which]->column = column;
    } else {
      ASSERT_EQ(valuesOf(stepwise.cursors()), valuesOf(inRuns.cursors())) << "round " << round;
      const std::int64_t line = pick(0, lines);
      if (pick(0, 3) == 0) both([&](CursorManager& m) { m.reset(line, 0); });
    }
  }
  ASSERT_EQ(valuesOf(stepwise.cursors()), valuesOf(inRuns.cursors()));
}

TEST(AdditionRuns, RunsGiveTheListThatAddingOneAtATimeGives) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  for (int text = 0; text < 30; ++text) {
    checkRuns(seed + static_cast<std::mt19937::result_type>(text));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace zanfo::editor

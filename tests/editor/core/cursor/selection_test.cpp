/*
 * Checks the position and range functions that selections are built on: ordering two positions,
 * turning an anchor and a cursor into an ordered range, and testing, merging and measuring ranges.
 * They are called directly on plain values, with no buffer or manager. Ranges here include both
 * ends when they are tested for overlap, so two that merely touch count as overlapping.
 */
#include "editor/core/cursor/selection.h"

#include <gtest/gtest.h>

#include <limits>

namespace zanfo::editor {
namespace {

// Builds a range through a call because EXPECT_EQ is a macro and would split a bare braced list at
// its commas.
SelectionRange range(std::int64_t sl, std::int64_t sc, std::int64_t el, std::int64_t ec) {
  return {sl, sc, el, ec};
}

TEST(ComparePositions, AnswersTheDifferenceOfLinesThenColumns) {
  EXPECT_EQ(comparePositions({4, 4}, {4, 4}), 0);
  EXPECT_EQ(comparePositions({2, 5}, {2, 9}), -4);
  // Columns count only on equal lines: 3 - 1 gives 2, and 0 against 7 is ignored.
  EXPECT_EQ(comparePositions({3, 0}, {1, 7}), 2);
  EXPECT_EQ(comparePositions({1, 9}, {2, 0}), -1);
}

TEST(ComparePositions, KeepsTheSignForExtremeValues) {
  constexpr auto big = std::numeric_limits<std::int64_t>::max();
  constexpr auto small = std::numeric_limits<std::int64_t>::min();
  // The true difference does not fit in 64 bits, so only the sign is asked for.
  EXPECT_LT(comparePositions({small, 0}, {big, 0}), 0);
  EXPECT_GT(comparePositions({0, big}, {0, small}), 0);
}

TEST(NormalizeSelection, PutsTheEarlierPositionFirst) {
  EXPECT_EQ(normalizeSelection({5, 2}, {3, 8}), range(3, 8, 5, 2));
  EXPECT_EQ(normalizeSelection({3, 8}, {5, 2}), range(3, 8, 5, 2));
  EXPECT_EQ(normalizeSelection({1, 4}, {1, 4}), range(1, 4, 1, 4));
}

TEST(SelectionsOverlap, CountsTouchingRangesAndIsSymmetric) {
  struct Case {
    SelectionRange a;
    SelectionRange b;
    bool overlap;
  };
  // An end at column 5 meets a start at 5 but not one at 6, and an empty range follows the same
  // rule.
  const Case cases[] = {
      {range(0, 0, 0, 5), range(0, 5, 0, 9), true}, {range(0, 0, 0, 5), range(0, 6, 0, 9), false},
      {range(1, 0, 1, 3), range(1, 3, 1, 3), true}, {range(1, 0, 1, 3), range(1, 4, 1, 4), false},
      {range(0, 2, 3, 0), range(1, 0, 1, 5), true}, {range(0, 0, 1, 0), range(2, 0, 2, 1), false},
      {range(2, 2, 2, 2), range(2, 2, 2, 2), true}, {range(2, 2, 2, 2), range(2, 3, 2, 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.startLine << ":" << c.a.startColumn << "-"
                                      << c.b.startLine << ":" << c.b.startColumn);
    EXPECT_EQ(selectionsOverlap(c.a, c.b), c.overlap);
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(selectionsOverlap(c.b, c.a), c.overlap);
  }
}

TEST(MergeSelections, CoversBothRangesAndTheGapBetween) {
  EXPECT_EQ(mergeSelections(range(0, 0, 0, 2), range(0, 5, 0, 9)), range(0, 0, 0, 9));
  // The earlier start, (1, 7), and the later end, (4, 0), come from different ranges.
  EXPECT_EQ(mergeSelections(range(2, 1, 4, 0), range(1, 7, 3, 3)), range(1, 7, 4, 0));
  const SelectionRange same = range(1, 2, 3, 4);
  EXPECT_EQ(mergeSelections(same, same), same);
}

TEST(MergeSelections, ReturnsANewRecordThatSharesNothing) {
  SelectionRange a = range(0, 0, 0, 5);
  const SelectionRange b = range(0, 3, 0, 8);
  SelectionRange merged = mergeSelections(a, b);
  merged.startColumn = 99;
  EXPECT_EQ(merged.startColumn, 99);
  EXPECT_EQ(a, range(0, 0, 0, 5));
  EXPECT_EQ(b, range(0, 3, 0, 8));
}

TEST(IsSelectionEmpty, OnlyWhenStartEqualsEnd) {
  EXPECT_TRUE(isSelectionEmpty(range(2, 3, 2, 3)));
  EXPECT_FALSE(isSelectionEmpty(range(2, 3, 3, 3)));
  // A reversed range is not empty: only equality of both ends counts, not their order.
  EXPECT_FALSE(isSelectionEmpty(range(2, 4, 2, 3)));
}

TEST(InitCoreCursorSelection, CanBeCalledTwice) {
  initCoreCursorSelection();
  initCoreCursorSelection();
  EXPECT_EQ(comparePositions({0, 1}, {0, 0}), 1);
}

}  // namespace
}  // namespace zanfo::editor

#include "editor/core/folding/fold_state.h"

#include <gtest/gtest.h>

#include <string>

namespace zanfo::editor {
namespace {

using Lines = std::set<std::int64_t>;

// The fold marks of lines 0 to count - 1, one letter each: "-" none, "v" expanded, ">" collapsed.
std::string marks(const FoldState& state, std::int64_t count) {
  std::string printed;
  for (std::int64_t line = 0; line < count; ++line) {
    switch (state.getFoldState(line)) {
      case LineFoldState::none:
        printed += '-';
        break;
      case LineFoldState::expanded:
        printed += 'v';
        break;
      case LineFoldState::collapsed:
        printed += '>';
        break;
    }
  }
  return printed;
}

TEST(FoldState, StartsWithNothingFoldedOrAvailable) {
  const FoldState state;
  EXPECT_EQ(state.foldedCount(), 0);
  EXPECT_EQ(state.availableCount(), 0);
  EXPECT_TRUE(state.getHiddenLines().empty());
  EXPECT_EQ(marks(state, 4), "----");
  EXPECT_FALSE(state.isLineHidden(1));
  EXPECT_EQ(lineFoldStateText(state.getFoldState(0)), "none");
}

TEST(FoldState, FoldsOnlyWhereAnAvailableRangeStarts) {
  FoldState state;
  state.setAvailableRanges({{2, 5}});
  EXPECT_EQ(marks(state, 7), "--v----");
  state.fold(3);
  EXPECT_EQ(state.foldedCount(), 0);
  state.fold(2);
  EXPECT_EQ(marks(state, 7), "-->----");
  EXPECT_EQ(lineFoldStateText(state.getFoldState(2)), "collapsed");
  EXPECT_EQ(state.getHiddenLines(), (Lines{3, 4, 5}));
  EXPECT_FALSE(state.isLineHidden(2));
  EXPECT_TRUE(state.isLineHidden(5));
  EXPECT_FALSE(state.isLineHidden(6));
  EXPECT_EQ(state.foldedCount(), 1);

  state.unfold(4);
  EXPECT_EQ(state.foldedCount(), 1);
  state.toggle(2);
  EXPECT_EQ(marks(state, 7), "--v----");
  state.toggle(2);
  EXPECT_EQ(marks(state, 7), "-->----");
  state.toggle(3);  // neither folded nor available: nothing
  EXPECT_EQ(state.foldedCount(), 1);
}

TEST(FoldState, FoldAllFoldsNestedBlocksAndKeepsEarlierFolds) {
  FoldState state;
  state.setAvailableRanges({{0, 10}, {2, 4}});
  state.foldAll();
  Lines oneToTen;
  for (std::int64_t line = 1; line <= 10; ++line)
    oneToTen.insert(line);
  EXPECT_EQ(state.getHiddenLines(), oneToTen);
  // The inner block's start answers collapsed although the outer fold hides it.
  EXPECT_EQ(marks(state, 4), ">->-");
  EXPECT_TRUE(state.isLineHidden(2));
  state.unfold(0);
  EXPECT_EQ(state.getHiddenLines(), (Lines{3, 4}));
  state.unfoldAll();
  EXPECT_EQ(state.foldedCount(), 0);
  EXPECT_EQ(state.availableCount(), 2);

  // Of two ranges with one start line, fold takes the first and foldAll ends with the later.
  state.setAvailableRanges({{1, 3}, {1, 6}});
  state.fold(1);
  EXPECT_EQ(state.getHiddenLines(), (Lines{2, 3}));
  state.foldAll();
  EXPECT_EQ(state.getHiddenLines(), (Lines{2, 3, 4, 5, 6}));

  // Ranges given out of order: still the first given of one start line.
  state.unfoldAll();
  state.setAvailableRanges({{5, 9}, {1, 6}, {1, 3}});
  state.fold(1);
  EXPECT_EQ(state.getHiddenLines(), (Lines{2, 3, 4, 5, 6}));
  EXPECT_EQ(marks(state, 6), "->---v");
}

TEST(FoldState, NewRangesDropFoldsThatNoLongerStartABlock) {
  FoldState state;
  state.setAvailableRanges({{2, 5}});
  state.fold(2);
  // A fold keeps its extent until it is folded again.
  state.setAvailableRanges({{2, 8}});
  EXPECT_EQ(state.getHiddenLines(), (Lines{3, 4, 5}));
  EXPECT_EQ(marks(state, 3), "-->");
  state.fold(2);
  EXPECT_EQ(state.getHiddenLines(), (Lines{3, 4, 5, 6, 7, 8}));

  state.setAvailableRanges({{2, 3}, {4, 6}});
  state.fold(4);
  state.setAvailableRanges({{4, 6}});
  EXPECT_EQ(state.foldedCount(), 1);
  EXPECT_EQ(state.getHiddenLines(), (Lines{5, 6}));

  // foldAll keeps a fold whose start line starts no available range.
  state.setAvailableRanges({{4, 6}, {8, 9}});
  state.fold(4);
  state.setAvailableRanges({{8, 9}, {4, 6}});
  state.foldAll();
  EXPECT_EQ(state.foldedCount(), 2);

  state.setAvailableRanges({});
  EXPECT_EQ(state.foldedCount(), 0);
  EXPECT_EQ(state.availableCount(), 0);
}

TEST(FoldState, EditsMoveGrowShrinkAndDropFolds) {
  struct Case {
    std::int64_t line;
    std::int64_t delta;
    Lines hidden;
  };
  const Case cases[] = {
      {1, 2, {5, 6, 7}},     // {4, 7}
      {2, 1, {3, 4, 5, 6}},  // {2, 6}
      {5, -1, {3, 4}},       // {2, 4}
      {6, 3, {3, 4, 5}},     // after the fold: unchanged
      {3, -3, {}},           // the end would not pass the start
      {0, -3, {}},           // the start would fall before line 0
      {1, -2, {1, 2, 3}},    // {0, 3}
      {4, 0, {3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + " " + std::to_string(c.delta));
    FoldState state;
    state.setAvailableRanges({{2, 5}});
    state.fold(2);
    state.onBufferEdit(c.line, c.delta);
    EXPECT_EQ(state.getHiddenLines(), c.hidden);
    EXPECT_EQ(state.foldedCount(), c.hidden.empty() ? 0 : 1);
  }
}

TEST(FoldState, FoldsLandingOnOneLineKeepTheLaterRecordInFoldOrder) {
  FoldState outerFirst;
  outerFirst.setAvailableRanges({{0, 5}, {2, 4}});
  outerFirst.fold(0);
  outerFirst.fold(2);
  outerFirst.onBufferEdit(1, -2);
  EXPECT_EQ(outerFirst.foldedRanges(), (std::vector<FoldRange>{{0, 2}}));

  FoldState innerFirst;
  innerFirst.setAvailableRanges({{0, 5}, {2, 4}});
  innerFirst.fold(2);
  innerFirst.fold(0);
  innerFirst.onBufferEdit(1, -2);
  EXPECT_EQ(innerFirst.foldedRanges(), (std::vector<FoldRange>{{0, 3}}));
}

TEST(FoldState, EditsMoveFoldsButNotTheAvailableRanges) {
  FoldState state;
  state.setAvailableRanges({{2, 5}});
  state.fold(2);
  state.onBufferEdit(1, 2);
  EXPECT_EQ(marks(state, 5), "--v->");
  EXPECT_EQ(state.getHiddenLines(), (Lines{5, 6, 7}));
}

}  // namespace
}  // namespace zanfo::editor

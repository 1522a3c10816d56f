/*
 * Checks the operations on finished hunks: merging neighbours, splitting one at a line and moving
 * from one to the next. Expected values are mostly the printed form, with hunk and printHunks
 * keeping the cases short. Ranges start at 0 and exclude their end, so a hunk with an empty
 * original range is an addition and one with an empty modified range a deletion.
 */
#include "editor/core/diff/hunk.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/editor/core/diff/diff_text.h"

namespace zanfo::editor {
namespace {

using testing::printHunk;

DiffHunk hunk(HunkType type, LineRange original, LineRange modified,
              HunkState state = HunkState::pending) {
  return DiffHunk{type, original, modified, state};
}

std::string printHunks(const std::vector<DiffHunk>& hunks) {
  std::string printed;
  for (const DiffHunk& h : hunks)
    printed += (printed.empty() ? "" : " | ") + printHunk(h);
  return printed;
}

using enum HunkType;

TEST(MergeAdjacentHunks, JoinsHunksWithinTwiceTheGap) {
  // Four unchanged lines, 2 to 5, lie between these hunks. A gap of 2 reaches 2 * 2 = 4 and joins
  // them; a gap of 1 reaches only 2 and leaves them apart.
  const std::vector<DiffHunk> apart = {hunk(modify, {1, 2}, {1, 2}), hunk(modify, {6, 7}, {6, 7})};
  EXPECT_EQ(printHunks(mergeAdjacentHunks(apart)), "modify {1, 7} {1, 7}");
  EXPECT_EQ(printHunks(mergeAdjacentHunks(apart, 1)),
            "modify {1, 2} {1, 2} | modify {6, 7} {6, 7}");
  EXPECT_EQ(printHunks(mergeAdjacentHunks(apart, 2)), "modify {1, 7} {1, 7}");

  const std::vector<DiffHunk> adds = {hunk(add, {1, 1}, {1, 2}), hunk(add, {4, 4}, {4, 5})};
  EXPECT_EQ(printHunks(mergeAdjacentHunks(adds)), "modify {1, 4} {1, 5}");

  const std::vector<DiffHunk> three = {hunk(remove, {0, 1}, {0, 0}), hunk(add, {2, 2}, {1, 2}),
                                       hunk(modify, {20, 21}, {19, 20})};
  EXPECT_EQ(printHunks(mergeAdjacentHunks(three)),
            "modify {0, 2} {0, 2} | modify {20, 21} {19, 20}");

  EXPECT_TRUE(mergeAdjacentHunks({}).empty());
  const std::vector<DiffHunk> one = {hunk(add, {3, 3}, {3, 4})};
  EXPECT_EQ(mergeAdjacentHunks(one), one);
}

TEST(MergeAdjacentHunks, APendingHunkMakesTheMergedOnePending) {
  using enum HunkState;
  struct Case {
    HunkState kept;
    HunkState joined;
    HunkState expected;
  };
  // When neither hunk is pending the state of the first one stays, so accepted followed by
  // rejected gives accepted.
  for (const Case& c : {Case{accepted, pending, pending}, Case{pending, accepted, pending},
                        Case{accepted, rejected, accepted}, Case{rejected, rejected, rejected}}) {
    const std::vector<DiffHunk> hunks = {hunk(modify, {1, 2}, {1, 2}, c.kept),
                                         hunk(modify, {3, 4}, {3, 4}, c.joined)};
    EXPECT_EQ(mergeAdjacentHunks(hunks)[0].state, c.expected);
  }
}

TEST(MergeAdjacentHunks, WithoutGapOnlyTouchingOrOverlappingHunksJoinAndNoneShrinks) {
  const std::vector<DiffHunk> touching = {hunk(modify, {1, 3}, {1, 3}),
                                          hunk(modify, {3, 4}, {3, 5})};
  EXPECT_EQ(printHunks(mergeAdjacentHunks(touching, 0)), "modify {1, 4} {1, 5}");
  const std::vector<DiffHunk> oneApart = {hunk(modify, {1, 2}, {1, 2}),
                                          hunk(modify, {3, 4}, {3, 4})};
  EXPECT_EQ(mergeAdjacentHunks(oneApart, 0).size(), 2u);
  // The second lies inside the first: the merged hunk still covers all of the first.
  const std::vector<DiffHunk> inside = {hunk(modify, {1, 9}, {1, 9}), hunk(modify, {2, 3}, {2, 3})};
  EXPECT_EQ(printHunks(mergeAdjacentHunks(inside, 0)), "modify {1, 9} {1, 9}");
  // What was passed in keeps its values.
  EXPECT_EQ(printHunks(inside), "modify {1, 9} {1, 9} | modify {2, 3} {2, 3}");
  EXPECT_EQ(printHunks(touching), "modify {1, 3} {1, 3} | modify {3, 4} {3, 5}");
}

TEST(SplitHunk, CutsStrictlyInsideTheOriginalLines) {
  struct Case {
    DiffHunk hunk;
    std::int64_t atLine;
    const char* expected;
  };
  const Case cases[] = {
      {hunk(modify, {2, 6}, {10, 14}), 4, "modify {2, 4} {10, 12} | modify {4, 6} {12, 14}"},
      {hunk(modify, {2, 6}, {10, 14}), 2, ""},
      {hunk(modify, {2, 6}, {10, 14}), 6, ""},
      {hunk(modify, {2, 6}, {10, 14}), 9, ""},
      // The modified side is held inside its range; a half left without modified lines is a
      // deletion.
      {hunk(modify, {2, 6}, {2, 3}), 4, "modify {2, 4} {2, 3} | delete {4, 6} {3, 3}"},
      {hunk(remove, {3, 7}, {3, 3}), 5, "delete {3, 5} {3, 3} | delete {5, 7} {3, 3}"},
      {hunk(add, {3, 3}, {3, 8}), 3, ""},
      {hunk(add, {3, 3}, {3, 8}), 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(printHunk(c.hunk) + " at " + std::to_string(c.atLine));
    const auto halves = splitHunk(c.hunk, c.atLine);
    EXPECT_EQ(halves ? printHunks({(*halves)[0], (*halves)[1]}) : "", c.expected);
  }
  // A half takes over the state of the hunk it came from, so splitting an accepted change does not
  // put it back to pending.
  const auto accepted = splitHunk(hunk(modify, {0, 2}, {0, 2}, HunkState::accepted), 1);
  EXPECT_EQ((*accepted)[1].state, HunkState::accepted);
}

TEST(NavigateHunks, FindsTheNextOrPreviousStartAndWraps) {
  const std::vector<DiffHunk> hunks = {hunk(modify, {5, 6}, {5, 6}),
                                       hunk(modify, {10, 11}, {10, 11})};
  struct Case {
    std::int64_t line;
    HunkDirection direction;
    std::int64_t expectedStart;
  };
  using enum HunkDirection;
  // The comparison with the start line is strict: from 5 the next hunk is the one at 10, not the
  // one already there. With nothing further in that direction the search wraps, so next from 10
  // gives 5 and previous from 5 gives 10.
  const Case cases[] = {
      {5, next, 10},     {10, next, 5},      {40, next, 5},     {4, next, 5},      {-3, next, 5},
      {10, previous, 5}, {11, previous, 10}, {5, previous, 10}, {0, previous, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const DiffHunk* found = navigateHunks(hunks, c.line, c.direction);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->originalRange.startLine, c.expectedStart);
    // One of the given hunks itself.
    EXPECT_TRUE(found == &hunks[0] || found == &hunks[1]);
  }
  // With a single hunk wrapping leads back to it, even from its own start line.
  const std::vector<DiffHunk> single = {hunk(add, {3, 3}, {3, 4})};
  for (const std::int64_t line : {0, 3, 9}) {
    EXPECT_EQ(navigateHunks(single, line, next), &single[0]);
    EXPECT_EQ(navigateHunks(single, line, previous), &single[0]);
  }
  EXPECT_EQ(navigateHunks({}, 0, next), nullptr);
  EXPECT_EQ(navigateHunks({}, 0, previous), nullptr);
}

}  // namespace
}  // namespace zanfo::editor

#include "editor/core/folding/hidden_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "editor/core/viewport/shown_rows.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using Lines = std::set<std::int64_t>;
using LineRun = HiddenLines::Run;

TEST(FoldedLineRuns, RunsJoinWhereTheyOverlapOrTouch) {
  struct Case {
    std::vector<LineRun> runs;
    std::vector<LineRun> expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{{3, 5}}, {{3, 5}}},
      {{{7, 8}, {3, 5}}, {{3, 5}, {7, 8}}},
      {{{3, 5}, {6, 9}}, {{3, 9}}},
      {{{3, 9}, {4, 5}}, {{3, 9}}},
      {{{3, 5}, {5, 7}, {9, 9}}, {{3, 7}, {9, 9}}},
      {{{3, 2}, {4, 4}}, {{4, 4}}},  // a run that ends before it starts adds nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(HiddenLines::fromRuns(c.runs).runs(), c.expected);
  EXPECT_EQ((HiddenLines{4, 2, 3, 9}).runs(), (std::vector<LineRun>{{2, 4}, {9, 9}}));
  EXPECT_EQ((HiddenLines{4, 2, 3, 9}), (Lines{2, 3, 4, 9}));
  EXPECT_EQ(HiddenLines::fromRuns({{2, 4}, {9, 9}}).lines(), (Lines{2, 3, 4, 9}));
}

// Every answer against the set of the same lines, asked line by line, on random folds.
TEST(FoldedLineRuns, AnswerAsTheSetOfTheirLinesDoes) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<LineRun> runs;
    Lines set;
    for (int fold = pick(0, 5); fold > 0; --fold) {
      const int first = pick(0, 40);
      const int last = first + pick(-1, 12);
      runs.push_back({first, last});
      for (int line = first; line <= last; ++line)
        set.insert(line);
    }
    const HiddenLines hidden = HiddenLines::fromRuns(runs);
    ASSERT_EQ(hidden.lines(), set);
    ASSERT_EQ(hidden.size(), set.size());
    std::int64_t before = 0;
    for (std::int64_t line = -2; line < 60; ++line) {
      SCOPED_TRACE(line);
      ASSERT_EQ(hidden.contains(line), set.contains(line));
      ASSERT_EQ(hidden.countBefore(line), before);
      ASSERT_EQ(hidden.countIn(0, line), static_cast<std::int64_t>(std::distance(
                                             set.lower_bound(0), set.lower_bound(line))));
      const HiddenLines::Run* run = hidden.runHolding(line);
      ASSERT_EQ(run != nullptr, set.contains(line));
      if (run != nullptr) {
        ASSERT_FALSE(set.contains(run->first - 1));
        ASSERT_FALSE(set.contains(run->last + 1));
      }
      if (set.contains(line)) ++before;
    }
    // A row's line: each hidden line at or above the candidate pushes it one line down.
    for (std::int64_t row = 0; row < 40; ++row) {
      std::int64_t line = row;
      for (const std::int64_t h : set) {
        if (h > line) break;
        ++line;
      }
      ASSERT_EQ(hidden.lineAtRow(row), line) << "row " << row;
      ASSERT_EQ(rowOfLine(hidden, line), row);
    }
    // A walk over every line gives each shown line its row and skips the hidden ones.
    ShownRows walk(hidden, 0);
    std::int64_t row = 0;
    for (std::int64_t line = 0; line < 60; ++line) {
      std::int64_t shown = line;
      while (set.contains(shown))
        ++shown;
      ASSERT_EQ(walk.nextShown(line), shown);
      ASSERT_EQ(walk.next(line), set.contains(line) ? -1 : row++) << "line " << line;
    }
  }
}

// A fold over a trillion lines is one run: every question costs what it costs for three.
TEST(FoldedLineRuns, AFoldOfAnySizeIsOneRun) {
  constexpr std::int64_t last = 1'000'000'000'000;
  const HiddenLines hidden = HiddenLines::fromRuns({{1, last}, {last + 5, last + 6}});
  EXPECT_EQ(hidden.runs().size(), 2u);
  EXPECT_EQ(hidden.size(), static_cast<std::size_t>(last + 2));
  EXPECT_TRUE(hidden.contains(last / 2));
  EXPECT_EQ(rowOfLine(hidden, last + 1), 1);
  EXPECT_EQ(hidden.lineAtRow(1), last + 1);
  EXPECT_EQ(hidden.lineAtRow(5), last + 7);
  EXPECT_EQ(hidden.countIn(0, last + 10), last + 2);
  ShownRows walk(hidden, 0);
  EXPECT_EQ(walk.next(0), 0);
  EXPECT_EQ(walk.nextShown(1), last + 1);
  EXPECT_EQ(walk.next(last + 1), 1);
}

}  // namespace
}  // namespace zanfo::editor

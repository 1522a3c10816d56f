// The lines folding hides, as the host sends them, and the rows of the lines left.
#include "native_view/src/editor_view/hidden_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zanfo::native_view {
namespace {

using HiddenRun = HiddenLines::Run;

// Each call starts from a new object, so no runs from an earlier case can leak into the next.
HiddenLines read(std::string_view text) {
  HiddenLines hidden;
  hidden.read(text);
  return hidden;
}

TEST(HiddenLines, RunsAreReadSortedAndJoined) {
  const struct {
    const char* text;
    std::vector<HiddenRun> runs;
  } cases[] = {
      {"", {}},
      {"3:5", {{3, 5}}},
      {"9\n3:5", {{3, 5}, {9, 9}}},
      {"3:5\n6:8", {{3, 8}}},                    // touching runs join
      {"3:9\n4:5\n8:12", {{3, 12}}},             // overlapping runs join
      {"0:2\n-1\nx\n5:4\n3:\n:4\n\n7:7\r", {}},  // unreadable, below 1 or backwards: skipped
      {"2147483647\n2147483646:2147483647", {{2147483646, 2147483647}}},
  };
  // Comparing the whole run list checks order and joining together: "9\n3:5" must come out as 3 to
  // 5, then 9.
  for (const auto& c : cases) {
    EXPECT_EQ(read(c.text).runs(), c.runs) << c.text;
  }
  // This case keeps one object for two reads, which the helper above never does.
  HiddenLines hidden = read("3:5");
  hidden.read("");
  EXPECT_TRUE(hidden.empty()) << "each text replaces the last";
}

TEST(HiddenLines, ShownLinesStandOneRowBelowTheOther) {
  // Lines 3 to 6 and 9 are hidden: the shown lines are 1, 2, 7, 8, 10, 11, ...
  const HiddenLines hidden = read("3:6\n9");
  const struct {
    std::int32_t line;
    bool hidden;
    std::int64_t row;
  } rows[] = {{1, false, 0}, {2, false, 1}, {3, true, 2},   {6, true, 2},   {7, false, 2},
              {8, false, 3}, {9, true, 4},  {10, false, 4}, {11, false, 5}, {0, false, -1}};
  for (const auto& r : rows) {
    EXPECT_EQ(hidden.hides(r.line), r.hidden) << r.line;
    EXPECT_EQ(hidden.row_of(r.line), r.row) << r.line;
  }
  // The search steps over a whole hidden run: from 7 it passes 6, 5, 4 and 3 and lands on 2.
  EXPECT_EQ(hidden.shown_before(7), 2);
  EXPECT_EQ(hidden.shown_before(10), 8);
  EXPECT_EQ(hidden.shown_before(2), 1);
  EXPECT_EQ(hidden.shown_before(1), std::nullopt);
  EXPECT_EQ(hidden.shown_after(2, 20), 7);
  EXPECT_EQ(hidden.shown_after(8, 20), 10);
  EXPECT_EQ(hidden.shown_after(8, 9), std::nullopt) << "nothing shown up to the last line";
  EXPECT_EQ(hidden.shown_after(20, 20), std::nullopt);
  EXPECT_EQ(hidden.shown_up_to(2), 2);
  EXPECT_EQ(hidden.shown_up_to(6), 2);
  EXPECT_EQ(hidden.shown_up_to(9), 4);
  // The count includes the line asked for: 12 lines less the 5 hidden ones leaves 7.
  EXPECT_EQ(hidden.shown_up_to(12), 7);
  EXPECT_EQ(hidden.shown_up_to(0), 0);

  // With the top of the text hidden, the first shown line has no predecessor and still takes row
  // 0.
  const HiddenLines from_the_first = read("1:3");
  EXPECT_EQ(from_the_first.shown_before(4), std::nullopt);
  EXPECT_EQ(from_the_first.row_of(4), 0);
}

}  // namespace
}  // namespace zanfo::native_view

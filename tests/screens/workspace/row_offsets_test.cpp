#include "screens/workspace/row_offsets.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zanfo::workspace {
namespace {

// Compared with plain sums after random height changes; the seed is printed on failure.
TEST(RowOffsetsTest, AgreesWithPlainSumsAfterRandomChanges) {
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  for (int round = 0; round < 20; ++round) {
    const int count = 1 + static_cast<int>(random() % 200);
    const int gap = static_cast<int>(random() % 12);
    std::vector<int> heights(static_cast<std::size_t>(count));
    for (int& h : heights)
      h = static_cast<int>(random() % 90);
    RowOffsets offsets(heights, gap);
    for (int change = 0; change < 50; ++change) {
      const auto row = static_cast<std::size_t>(random() % heights.size());
      heights[row] = static_cast<int>(random() % 90);
      offsets.setHeight(static_cast<std::int64_t>(row), heights[row]);

      std::int64_t top = 0;
      for (std::size_t i = 0; i < heights.size(); ++i) {
        ASSERT_EQ(offsets.top(static_cast<std::int64_t>(i)), top) << "seed " << seed;
        // Every offset inside the row or its gap below finds the row (empty rows own only
        // their gap, and a row of no height with no gap owns nothing).
        for (std::int64_t y = top; y < top + heights[i] + gap; ++y) {
          const std::int64_t found = offsets.rowAt(y);
          ASSERT_EQ(offsets.top(found) <= y && y < offsets.top(found + 1), true)
              << "seed " << seed << " y " << y;
          ASSERT_EQ(found, static_cast<std::int64_t>(i)) << "seed " << seed << " y " << y;
        }
        top += heights[i] + gap;
      }
      ASSERT_EQ(offsets.total(), top - gap) << "seed " << seed;
    }
  }
}

TEST(RowOffsetsTest, OffsetsOutsideTheRowsClampToTheEnds) {
  RowOffsets offsets({30, 40, 50}, 10);
  EXPECT_EQ(offsets.rowAt(-500), 0);
  EXPECT_EQ(offsets.rowAt(0), 0);
  EXPECT_EQ(offsets.rowAt(39), 0);
  EXPECT_EQ(offsets.rowAt(40), 1);
  EXPECT_EQ(offsets.rowAt(139), 2);
  EXPECT_EQ(offsets.rowAt(100000), 2);
  EXPECT_EQ(offsets.total(), 140);
  EXPECT_EQ(RowOffsets({}, 10).total(), 0);
}

}  // namespace
}  // namespace zanfo::workspace

// The longest runs as bit rows, against the table of longest common subsequences filled place by
// place: the length, which elements some longest run leaves outside, and whom each is paired
// with, over random sequences that cross the words of a row.
#include "screens/document_editor/array_reading/longest_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zanfo::document_editor {
namespace {
// Its own namespace: the tests of this folder build as one unit.
namespace runs {

using Table = std::vector<std::vector<std::size_t>>;

// table[i][j]: the longest run of a[from(i)...] and b[from(j)...], from the start or the end.
Table runsFrom(const std::vector<int>& a, const std::vector<int>& b, bool fromEnd) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  Table table(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t s = 1; s <= n; ++s) {
    for (std::size_t t = 1; t <= m; ++t) {
      const std::size_t i = fromEnd ? n - s : s - 1;
      const std::size_t j = fromEnd ? m - t : t - 1;
      table[s][t] =
          a[i] == b[j] ? table[s - 1][t - 1] + 1 : std::max(table[s - 1][t], table[s][t - 1]);
    }
  }
  return table;
}

std::size_t longestRun(const std::vector<int>& a, const std::vector<int>& b) {
  return runsFrom(a, b, false)[a.size()][b.size()];
}

TEST(LongestRunsTest, BitRowsAgreeWithTheTableFilledPlaceByPlace) {
  struct Shape {
    std::size_t edited;
    std::size_t stored;
    int symbols;
  };
  const Shape shapes[] = {{1, 1, 2},     {5, 7, 2},    {63, 64, 3},  {70, 65, 4},
                          {130, 129, 3}, {40, 150, 5}, {150, 40, 2}, {128, 128, 8}};
  std::mt19937 random(61);
  for (const Shape& shape : shapes) {
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(std::to_string(shape.edited) + " over " + std::to_string(shape.stored) +
                   ", round " + std::to_string(round));
      std::uniform_int_distribution<int> symbol(0, shape.symbols - 1);
      std::vector<int> edited(shape.edited);
      std::vector<int> stored(shape.stored);
      for (int& s : edited)
        s = symbol(random);
      for (int& s : stored)
        s = symbol(random);
      const Table before = runsFrom(edited, stored, false);
      const Table after = runsFrom(edited, stored, true);
      const std::size_t longest = before[shape.edited][shape.stored];
      std::vector<std::size_t> asked;
      for (std::size_t i = 0; i < shape.edited; i += 1 + round % 3)
        asked.push_back(i);

      ReadingBudget budget(ReadingBudget::kFixedBytes);
      LongestRuns runs(edited, stored, static_cast<std::size_t>(shape.symbols), budget);
      ASSERT_TRUE(runs.read(asked));
      EXPECT_EQ(runs.longest(), longest);
      ASSERT_EQ(runs.places().size(), asked.size());
      for (std::size_t k = 0; k < asked.size(); ++k) {
        const std::size_t i = asked[k];
        const RunPlaces& places = runs.places()[k];
        EXPECT_EQ(places.edited, i);
        std::vector<int> without = edited;
        without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_EQ(places.setAside, longestRun(without, stored) == longest) << "element " << i;
        std::vector<std::uint32_t> paired;
        for (std::size_t j = 0; j < shape.stored; ++j) {
          if (stored[j] == edited[i] &&
              before[i][j] + 1 + after[shape.edited - 1 - i][shape.stored - 1 - j] == longest) {
            paired.push_back(static_cast<std::uint32_t>(j));
          }
        }
        EXPECT_EQ(places.pairedWith, paired) << "element " << i;
      }
    }
  }
}

TEST(LongestRunsTest, ABudgetTooSmallForItsRowsIsSaid) {
  const std::vector<int> edited(500, 0);
  const std::vector<int> stored(500, 1);
  std::vector<std::size_t> asked;
  for (std::size_t i = 0; i < 500; ++i)
    asked.push_back(i);
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{4096}, std::size_t{20000}}) {
    ReadingBudget budget(bytes);
    {
      LongestRuns runs(edited, stored, 2, budget);
      EXPECT_FALSE(runs.read(asked)) << bytes;
    }
    EXPECT_EQ(budget.left(), bytes);
  }
}

}  // namespace runs
}  // namespace
}  // namespace zanfo::document_editor

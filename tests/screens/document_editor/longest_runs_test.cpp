// The longest runs as bit rows, against the table of longest common subsequences filled place by
// place: the length, which elements some longest run leaves outside, and whom each is paired
// with, over random sequences that cross the words of a row.
#include "screens/document_editor/array_reading/longest_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zanfo::document_editor {
namespace {
// Its own namespace: the tests of this folder build as one unit.
namespace runs {

using Table = std::vector<std::vector<std::size_t>>;

// Whether two symbols pair: equal, or both standing for any (~symbol).
bool pair(int a, int b) {
  return (a < 0 ? ~a : a) == (b < 0 ? ~b : b) || (a < 0 && b < 0);
}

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
          pair(a[i], b[j]) ? table[s - 1][t - 1] + 1 : std::max(table[s - 1][t], table[s][t - 1]);
    }
  }
  return table;
}

// What the bit rows must say of the elements asked, from the tables: an element is left outside
// some longest run where the runs before and after it make the longest length without it.
void expectAgreement(const std::vector<int>& edited, const std::vector<int>& stored,
                     std::size_t symbols, std::size_t every) {
  const std::size_t n = edited.size();
  const std::size_t m = stored.size();
  const Table before = runsFrom(edited, stored, false);
  const Table after = runsFrom(edited, stored, true);
  const std::size_t longest = before[n][m];
  std::vector<std::size_t> asked;
  for (std::size_t i = 0; i < n; i += every)
    asked.push_back(i);

  ReadingBudget budget(ReadingBudget::kFixedBytes);
  LongestRuns runs(edited, stored, symbols, budget);
  ASSERT_TRUE(runs.read(asked));
  EXPECT_EQ(runs.longest(), longest);
  ASSERT_EQ(runs.places().size(), asked.size());
  for (std::size_t k = 0; k < asked.size(); ++k) {
    const std::size_t i = asked[k];
    const RunPlaces& places = runs.places()[k];
    EXPECT_EQ(places.edited, i);
    std::size_t without = 0;
    for (std::size_t j = 0; j <= m; ++j)
      without = std::max(without, before[i][j] + after[n - 1 - i][m - j]);
    EXPECT_EQ(places.setAside, without == longest) << "element " << i;
    std::vector<std::uint32_t> paired;
    for (std::size_t j = 0; j < m; ++j) {
      if (stored[j] == edited[i] && before[i][j] + 1 + after[n - 1 - i][m - 1 - j] == longest)
        paired.push_back(static_cast<std::uint32_t>(j));
    }
    EXPECT_EQ(places.pairedWith, paired) << "element " << i;
  }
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
      expectAgreement(edited, stored, static_cast<std::size_t>(shape.symbols),
                      1 + static_cast<std::size_t>(round % 3));
    }
  }
}

// Elements that stand for any pair with each other as well as by symbol: the length agrees with
// the table, and no more than the elements outside asked for are read.
TEST(LongestRunsTest, ElementsThatStandForAnyPairWithEachOther) {
  std::mt19937 random(63);
  for (const std::size_t size : {7, 65, 200}) {
    for (int round = 0; round < 6; ++round) {
      std::uniform_int_distribution<int> symbol(0, 3);
      std::uniform_int_distribution<int> any(0, 2);
      std::vector<int> edited(size);
      std::vector<int> stored(size + static_cast<std::size_t>(round));
      for (std::vector<int>* side : {&edited, &stored}) {
        for (int& s : *side)
          s = any(random) == 0 ? ~symbol(random) : symbol(random);
      }
      const std::size_t longest = runsFrom(edited, stored, false)[edited.size()][stored.size()];
      const std::size_t outside = edited.size() + stored.size() - 2 * longest;
      ReadingBudget budget(ReadingBudget::kFixedBytes);
      LongestRuns runs(edited, stored, 4, budget);
      ASSERT_TRUE(runs.read({}, outside)) << size << ", round " << round;
      EXPECT_EQ(runs.longest(), longest) << size << ", round " << round;
      if (outside > 0) {
        EXPECT_FALSE(LongestRuns(edited, stored, 4, budget).read({}, outside - 1));
      }
    }
  }
}

// Long sequences a few differences apart, whose longest runs lie in a narrow band: a block moved
// far (the band widened until it holds a longest run) and symbols changed here and there.
TEST(LongestRunsTest, ANarrowBandWidenedUntilItHoldsALongestRun) {
  struct Shape {
    std::size_t length;
    std::size_t moved;  // elements moved from the front to the end
    std::size_t changed;
  };
  const Shape shapes[] = {{1500, 0, 40}, {1500, 150, 10}, {1500, 700, 5}, {900, 20, 300}};
  std::mt19937 random(62);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.length) + " elements, " + std::to_string(shape.moved) +
                 " moved, " + std::to_string(shape.changed) + " changed");
    std::uniform_int_distribution<int> symbol(0, 5);
    std::uniform_int_distribution<std::size_t> place(0, shape.length - 1);
    std::vector<int> stored(shape.length);
    for (int& s : stored)
      s = symbol(random);
    std::vector<int> edited = stored;
    for (std::size_t c = 0; c < shape.changed; ++c)
      edited[place(random)] = 6;
    std::rotate(edited.begin(), edited.begin() + static_cast<std::ptrdiff_t>(shape.moved),
                edited.end());
    edited.erase(edited.begin() + 3);
    expectAgreement(edited, stored, 7, 7);
  }
}

// Whether some longest run leaves out both edited element i and stored element j, for every j,
// from the tables of the sequences with element i left out: a run without stored element j
// steps past it between two edited elements.
std::vector<bool> apartFromTables(std::vector<int> edited, const std::vector<int>& stored,
                                  std::size_t i, std::size_t longest) {
  edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(i));
  const std::size_t n = edited.size();
  const std::size_t m = stored.size();
  const Table before = runsFrom(edited, stored, false);
  const Table after = runsFrom(edited, stored, true);
  std::vector<bool> apart(m, false);
  for (std::size_t j = 0; j < m; ++j) {
    for (std::size_t l = 0; l <= n && !apart[j]; ++l)
      apart[j] = before[l][j] + after[n - l][m - 1 - j] == longest;
  }
  return apart;
}

void expectApartAgrees(const std::vector<int>& edited, const std::vector<int>& stored,
                       std::size_t symbols, const std::vector<std::size_t>& asked) {
  const std::size_t longest = runsFrom(edited, stored, false)[edited.size()][stored.size()];
  ReadingBudget budget(ReadingBudget::kFixedBytes);
  LongestRuns runs(edited, stored, symbols, budget);
  ASSERT_TRUE(runs.read(asked));
  for (const std::size_t i : asked) {
    const std::vector<bool> apart = apartFromTables(edited, stored, i, longest);
    for (std::size_t j = 0; j < stored.size(); ++j)
      EXPECT_EQ(runs.apart(i, j), std::optional<bool>(apart[j])) << "elements " << i << ", " << j;
  }
}

// Which elements a longest run can leave out together, against the tables: random sequences of
// a few symbols, and long ones with a block moved far, whose rows are read again from marks.
TEST(LongestRunsTest, ElementsLeftOutTogetherAgreeWithTheTables) {
  std::mt19937 random(64);
  for (const std::size_t size : {1, 9, 70, 150}) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(std::to_string(size) + ", round " + std::to_string(round));
      std::uniform_int_distribution<int> symbol(0, 2 + round);
      std::vector<int> edited(size);
      std::vector<int> stored(size + static_cast<std::size_t>(round) * 5);
      for (std::vector<int>* side : {&edited, &stored}) {
        for (int& s : *side)
          s = symbol(random);
      }
      std::vector<std::size_t> asked;
      for (std::size_t i = static_cast<std::size_t>(round); i < size; i += 4)
        asked.push_back(i);
      expectApartAgrees(edited, stored, 6, asked);
    }
  }
  // Distinct symbols but for a few changed ones (symbol 0), the first `moved` moved to the end:
  // 150 moved puts 300 elements outside, past the first band.
  for (const std::size_t moved : {65, 150}) {
    SCOPED_TRACE(std::to_string(moved) + " moved");
    std::vector<int> stored(400);
    for (std::size_t j = 0; j < stored.size(); ++j)
      stored[j] = static_cast<int>(j) + 1;
    std::vector<int> edited = stored;
    for (const std::size_t at : {3, 40, 64, 200, 390})
      stored[at] = edited[at] = 0;
    std::rotate(edited.begin(), edited.begin() + static_cast<std::ptrdiff_t>(moved), edited.end());
    std::vector<std::size_t> asked;
    for (std::size_t i = 0; i < edited.size(); ++i) {
      if (edited[i] == 0 || i % 97 == 0) asked.push_back(i);
    }
    expectApartAgrees(edited, stored, 401, asked);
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

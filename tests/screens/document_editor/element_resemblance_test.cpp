// What a changed array has in common with a stored one: the longest common run of elements,
// against a plain table of every pair, for arrays alike and far apart (past the differences a
// search follows, where the run is counted bit by bit).
#include "screens/document_editor/array_reading/element_resemblance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

JsonNode arrayOf(const std::vector<int>& values) {
  JsonNode array;
  array.kind = JsonNode::Kind::kArray;
  for (const int value : values) {
    JsonNode element;
    element.kind = JsonNode::Kind::kNumber;
    element.text = std::to_string(value);
    array.elements.push_back(std::move(element));
  }
  return array;
}

std::int64_t commonRunByTable(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<std::int64_t> row(b.size() + 1, 0);
  for (const int x : a) {
    std::int64_t diagonal = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::int64_t above = row[j + 1];
      row[j + 1] = x == b[j] ? diagonal + 1 : std::max(row[j], above);
      diagonal = above;
    }
  }
  return row.back();
}

TEST(ElementResemblance, TheCommonRunOfTwoArraysNearAndFarApart) {
  std::mt19937 random(53);
  struct Case {
    std::size_t edited;
    std::size_t stored;
    int values;    // how many values the elements take: few repeat often
    int keepOdds;  // one stored element in this many reappears where it stood
  };
  // Alike arrays (a search follows them), arrays far apart of 300 (past the 256 differences a
  // search follows), of 70 and 130 (words part filled), and one side empty.
  const std::vector<Case> cases = {{300, 300, 1000, 1}, {300, 300, 3, 2},   {300, 300, 50, 1000},
                                   {70, 130, 4, 3},     {130, 70, 2, 1000}, {0, 40, 2, 1},
                                   {64, 64, 5, 1000},   {1, 129, 3, 1000}};
  for (const Case& c : cases) {
    for (int round = 0; round < 20; ++round) {
      std::uniform_int_distribution<int> value(0, c.values - 1);
      std::uniform_int_distribution<int> keep(0, c.keepOdds - 1);
      std::vector<int> stored(c.stored);
      for (int& v : stored)
        v = value(random);
      std::vector<int> edited(c.edited);
      for (std::size_t i = 0; i < c.edited; ++i)
        edited[i] = i < c.stored && keep(random) == 0 ? stored[i] : value(random);
      ReadingBudget budget(ReadingBudget::kFixedBytes);
      EXPECT_EQ(resemblance(arrayOf(edited), arrayOf(stored), budget),
                commonRunByTable(edited, stored))
          << c.edited << " over " << c.stored << " of " << c.values << " values";
    }
  }
}

}  // namespace
}  // namespace zanfo::document_editor

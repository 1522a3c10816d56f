// The set of selection starts that a run of added occurrences consults: whatever order positions
// come in, it must hold exactly those added, also across growth of its table and for the extreme
// positions its free slots are marked with.
#include "editor/core/cursor/position_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using Key = std::pair<std::int64_t, std::int64_t>;

void expectSame(const PositionSet& set, const std::set<Key>& added, std::int64_t range) {
  for (std::int64_t line = -2; line <= range; ++line) {
    for (std::int64_t column = -2; column <= range; ++column) {
      ASSERT_EQ(set.contains({line, column}), added.contains({line, column}))
          << line << ":" << column;
    }
  }
}

TEST(PositionSet, HoldsExactlyThePositionsAddedInAnyOrder) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  constexpr std::int64_t range = 40;
  const auto pick = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  for (int round = 0; round < 20; ++round) {
    PositionSet set;
    std::set<Key> added;
    TextPosition next{pick(-1, 3), pick(-1, 3)};
    for (int step = pick(0, 600); step > 0; --step) {
      // Runs in position order, as additions down the text give, broken by positions anywhere.
      TextPosition position{pick(-1, range), pick(-1, range)};
      if (pick(0, 2) != 0) {
        next.column += pick(0, 3);
        if (next.column > range) next = {next.line + 1, pick(-1, 3)};
        position = next;
      }
      set.insert(position);
      added.insert({position.line, position.column});
    }
    expectSame(set, added, range);
    if (HasFatalFailure()) return;
    set.clear();
    expectSame(set, {}, range);
  }
}

TEST(PositionSet, ExtremePositionsAreHeldLikeAnyOther) {
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  PositionSet set;
  set.insert({5, 5});
  EXPECT_FALSE(set.contains({least, least}));
  // Both come after {5, 5} out of position order.
  set.insert({least, least});
  set.insert({least, most});
  EXPECT_TRUE(set.contains({least, least}));
  EXPECT_TRUE(set.contains({least, most}));
  EXPECT_FALSE(set.contains({most, least}));
  set.insert({most, most});
  EXPECT_TRUE(set.contains({most, most}));
  set.clear();
  EXPECT_FALSE(set.contains({least, least}));
  set.insert({least, least});
  EXPECT_TRUE(set.contains({least, least}));
}

}  // namespace
}  // namespace zanfo::editor

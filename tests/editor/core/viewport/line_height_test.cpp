/*
 * Checks how line numbers map to vertical positions and back when lines share a base height and
 * some carry a height of their own. A test sets the number of lines, then changes the base or the
 * overrides, and reads tops, line heights, the total and the line at a given y. Fixed cases cover
 * boundaries, out-of-range lines and heights that are not usable numbers; the last test compares
 * the cache with a simple model over 2000 random steps.
 */
#include "editor/core/viewport/line_height.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A new cache has no lines, so the count has to be set before its positions mean anything.
LineHeightCache cacheOf(double base, std::int64_t lines) {
  LineHeightCache cache(base);
  cache.setTotalLines(lines);
  return cache;
}

TEST(LineHeightCache, LineAtAHeightWithoutOverrides) {
  const LineHeightCache cache = cacheOf(21, 100);
  const struct {
    double y;
    std::int64_t line;
  } cases[] = {
      {0, 0},  {-5, 0},   {20.9, 0},   {21, 1},         {41.99, 1},
      {42, 2}, {1e9, 99}, {1e300, 99}, {kInfinity, 99}, {kNaN, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cache.getLineAtY(c.y), c.line) << "y " << c.y;
  // With no lines the answer is 0, not -1.
  EXPECT_EQ(cacheOf(21, 0).getLineAtY(500), 0);
}

TEST(LineHeightCache, OverridesMoveTheTopsOfTheLinesBelow) {
  LineHeightCache cache = cacheOf(21, 5);
  cache.setWrapped(2, 3);
  const double tops[] = {0, 21, 42, 105, 126};
  for (std::int64_t line = 0; line < 5; ++line)
    EXPECT_EQ(cache.getLineTop(line), tops[line]) << "line " << line;
  EXPECT_EQ(cache.getTotalHeight(), 147);
  const struct {
    double y;
    std::int64_t line;
  } cases[] = {{0, 0}, {-1, 0}, {41.9, 1}, {42, 2}, {104.9, 2}, {105, 3}, {146, 4}, {1e9, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(cache.getLineAtY(c.y), c.line) << "y " << c.y;
}

TEST(LineHeightCache, LineTopsOutsideTheLinesDependOnWhetherThereAreOverrides) {
  LineHeightCache cache = cacheOf(21, 10);
  // Without overrides the top is a plain product, line * 21, even for lines that do not exist. One
  // override switches to the summed tops, where a negative line gives 0 and a line past the end
  // gives the total, 10 * 21 + 10 = 220.
  EXPECT_EQ(cache.getLineTop(-1), -21);
  EXPECT_EQ(cache.getLineTop(15), 315);
  cache.setCodeLens(3, 10);
  EXPECT_EQ(cache.getLineTop(-1), 0);
  EXPECT_EQ(cache.getLineTop(15), 220);
  EXPECT_EQ(cache.getTotalHeight(), 220);
}

TEST(LineHeightCache, OverridesAreAbsoluteAndReplaceEachOther) {
  LineHeightCache cache = cacheOf(21, 10);
  cache.setWrapped(4, 3);
  EXPECT_EQ(cache.getLineHeight(4), 63);
  // The override was stored as 63 when it was set, so a new base changes only the lines without
  // one.
  cache.setBaseLineHeight(30);
  EXPECT_EQ(cache.getLineHeight(4), 63);
  EXPECT_EQ(cache.getLineHeight(5), 30);
  EXPECT_EQ(cache.getTotalHeight(), 9 * 30 + 63);

  // Replaces the wrapped height instead of adding to it: 30 + 12 = 42.
  cache.setCodeLens(4, 12);
  EXPECT_EQ(cache.getLineHeight(4), 42);
  for (const std::int64_t count : {1, 0, -3}) {
    // Sets an override first, so that each count has one to remove.
    cache.setWrapped(4, 2);
    cache.setWrapped(4, count);
    EXPECT_FALSE(cache.hasOverrides()) << "count " << count;
    EXPECT_EQ(cache.getLineHeight(4), 30);
  }

  cache.setWrapped(1, 2);
  cache.setWrapped(2, 2);
  cache.clearOverride(1);
  EXPECT_EQ(cache.getTotalHeight(), 9 * 30 + 60);
  cache.clearAllOverrides();
  EXPECT_EQ(cache.getTotalHeight(), 300);
}

// No height can be negative, infinite or undefined, and nothing divides by a base height that is
// not positive: every answer stays a finite number of the content.
TEST(LineHeightCache, HeightsThatAreNoHeightsCountAsZero) {
  for (const double base : {0.0, -21.0, kNaN, kInfinity, -kInfinity}) {
    SCOPED_TRACE(base);
    const LineHeightCache cache = cacheOf(base, 50);
    EXPECT_EQ(cache.baseLineHeight(), 0);
    EXPECT_EQ(cache.getTotalHeight(), 0);
    EXPECT_EQ(cache.getLineTop(10), 0);
    // Every line's top is 0, so any height below is past all of them.
    EXPECT_EQ(cache.getLineAtY(10), 49);
    EXPECT_EQ(cache.getLineAtY(0), 0);
  }

  LineHeightCache cache = cacheOf(21, 4);
  cache.setCodeLens(1, -100);
  EXPECT_EQ(cache.getLineHeight(1), 0);
  EXPECT_EQ(cache.getLineTop(2), 21);
  EXPECT_EQ(cache.getLineAtY(21), 2);
  cache.setCodeLens(2, kNaN);
  EXPECT_EQ(cache.getTotalHeight(), 42);
  cache.setTotalLines(-3);
  EXPECT_EQ(cache.totalLines(), 0);
  EXPECT_EQ(cache.getTotalHeight(), 0);
  EXPECT_EQ(cache.getLineAtY(5), 0);
}

// The prefix sums are rebuilt lazily; after any sequence of changes every query equals the sum
// of the line heights worked out one line at a time.
TEST(LineHeightCache, AgreesWithSummingTheLinesAfterRandomChanges) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Gives 0 to below - 1.
  auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };

  LineHeightCache cache(21);
  double base = 21;
  std::int64_t lines = 0;
  // The model: base, lines and this map are changed in step with the cache, and every expected
  // value is worked out from them.
  std::map<std::int64_t, double> overrides;
  for (int step = 0; step < 2000; ++step) {
    switch (pick(6)) {
      case 0:
        lines = pick(40);
        cache.setTotalLines(lines);
        break;
      case 1:
        // Whole numbers from 10 to 29. Sums of them are exact in a double, so tops can be compared
        // with plain equality, and no line has height 0, so each top belongs to one line only.
        base = 10 + pick(20);
        cache.setBaseLineHeight(base);
        break;
      case 2: {
        // Lines go up to 44 but the count only to 39, so an override may lie past the end and take
        // effect once the count grows.
        const std::int64_t line = pick(45);
        const int count = pick(4);
        cache.setWrapped(line, count);
        if (count <= 1) {
          overrides.erase(line);
        } else {
          // Uses the base of this step, since later base changes leave an override alone.
          overrides[line] = base * count;
        }
        break;
      }
      case 3: {
        const std::int64_t line = pick(45);
        const double extra = pick(30);
        cache.setCodeLens(line, extra);
        overrides[line] = base + extra;
        break;
      }
      case 4: {
        const std::int64_t line = pick(45);
        cache.clearOverride(line);
        overrides.erase(line);
        break;
      }
      default:
        // Rare on purpose of the draw, one in ten of these steps, so overrides have time to pile
        // up between full clears.
        if (pick(10) == 0) {
          cache.clearAllOverrides();
          overrides.clear();
        }
        break;
    }
    auto height = [&](std::int64_t line) {
      const auto found = overrides.find(line);
      return found == overrides.end() ? base : found->second;
    };
    // Runs down the lines as the sum of the heights above; after the loop it is the expected
    // total.
    double top = 0;
    for (std::int64_t line = 0; line < lines; ++line) {
      ASSERT_EQ(cache.getLineTop(line), top) << "step " << step << " line " << line;
      ASSERT_EQ(cache.getLineAtY(top), line) << "step " << step;
      top += height(line);
    }
    ASSERT_EQ(cache.getTotalHeight(), top) << "step " << step;
  }
}

}  // namespace
}  // namespace zanfo::editor

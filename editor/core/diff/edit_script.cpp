/*
 * Finds a shortest edit script by greedy rounds: round d records how far each diagonal gets with d
 * differences, and a copy of the previous round's values goes into a trace. Once the end of both
 * sequences is reached, `backtrack` walks the trace from the last round to the first and reverses
 * the steps it collected. Search and retrace must choose between neighbouring diagonals by the
 * same test, or the script would not follow the path that was found.
 */
#include "editor/core/diff/edit_script.h"

#include <algorithm>

namespace zanfo::editor {
namespace {

// The kept values of round d: the diagonals -(d-1)..(d-1) as round d - 1 left them, stored one
// round after the other.
class Trace {
 public:
  // Must be called for rounds 1, 2, 3 and so on without a gap, because `at` computes positions
  // from that order. Round d adds 2d - 1 values, so (d - 1)² values lie before it: round 3 starts
  // at index 4, and its diagonal -2 is found there.
  void keep(std::int64_t round, const std::vector<std::int32_t>& furthest, std::int64_t offset) {
    const auto from = furthest.begin() + (offset - (round - 1));
    _values.insert(_values.end(), from, from + (2 * round - 1));
  }
  std::int64_t at(std::int64_t round, std::int64_t diagonal) const {
    return _values[static_cast<std::size_t>((round - 1) * (round - 1) + diagonal + round - 1)];
  }

 private:
  std::vector<std::int32_t> _values;
};

// From the end back to the start, each round retraced by the search's own choice between the
// neighbouring diagonals.
std::vector<EditStep> backtrack(const Trace& trace, std::int64_t rounds, std::int64_t n,
                                std::int64_t m) {
  std::vector<EditStep> steps;
  std::int64_t x = n;
  std::int64_t y = m;
  const auto appendEqualsDownTo = [&](std::int64_t stopX) {
    while (x > stopX) {
      steps.push_back({EditStepType::equal, x - 1, y - 1});
      --x;
      --y;
    }
  };
  for (std::int64_t d = rounds; d >= 1; --d) {
    const std::int64_t k = x - y;
    // The tests on k come first because the trace of round d has no diagonal beyond d - 1 on
    // either side.
    const bool down = k == -d || (k != d && trace.at(d, k - 1) < trace.at(d, k + 1));
    if (down) {
      // An insertion leaves x as it was, so the equal steps after it go back to the neighbour's
      // own x; a removal, below, lands one further.
      appendEqualsDownTo(trace.at(d, k + 1));
      steps.push_back({EditStepType::insert, x, y - 1});
      --y;
    } else {
      appendEqualsDownTo(trace.at(d, k - 1) + 1);
      steps.push_back({EditStepType::remove, x - 1, y});
      --x;
    }
  }
  // What remains is round 0, the common prefix, where x equals y.
  appendEqualsDownTo(0);
  std::reverse(steps.begin(), steps.end());
  return steps;
}

}  // namespace

std::optional<std::vector<EditStep>> shortestEditScript(std::int64_t originalCount,
                                                        std::int64_t modifiedCount,
                                                        const SameElements& same,
                                                        const EditSearchBounds& bounds) {
  const std::int64_t n = originalCount;
  const std::int64_t m = modifiedCount;
  const std::int64_t most = std::min(n + m, bounds.mostDifferences);
  // One spare slot on each side lets round 0 read diagonal 1 even when `most` is 0.
  const std::int64_t offset = most + 1;
  // furthest[k + offset]: the furthest original element reached on diagonal k (x - y == k).
  std::vector<std::int32_t> furthest(static_cast<std::size_t>(2 * offset + 1), 0);
  const auto v = [&](std::int64_t k) -> std::int32_t& {
    return furthest[static_cast<std::size_t>(k + offset)];
  };
  Trace trace;
  std::int64_t compared = 0;
  for (std::int64_t d = 0; d <= most; ++d) {
    if (d >= 1) trace.keep(d, furthest, offset);
    // Round d touches only diagonals of its own parity, so the neighbours still hold the values of
    // round d - 1 and one array is enough.
    for (std::int64_t k = -d; k <= d; k += 2) {
      std::int64_t x = (k == -d || (k != d && v(k - 1) < v(k + 1))) ? v(k + 1) : v(k - 1) + 1;
      std::int64_t y = x - k;
      const std::int64_t snakeFrom = x;
      while (x < n && y < m && same(x, y)) {
        ++x;
        ++y;
      }
      // Each diagonal costs one step plus its matches; the bound is tested after a whole round, so
      // the count can pass it before the search stops.
      compared += 1 + (x - snakeFrom);
      v(k) = static_cast<std::int32_t>(x);
      if (x >= n && y >= m) return backtrack(trace, d, n, m);
    }
    if (compared > bounds.mostSteps) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace zanfo::editor

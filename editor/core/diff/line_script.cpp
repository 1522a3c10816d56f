#include "editor/core/diff/line_script.h"

#include <algorithm>

namespace zanfo::editor {
namespace {

// The kept values of step s: the diagonals -(s-1)..(s-1), stored one step after the other.
class Trace {
 public:
  void keep(std::int64_t step, const std::vector<std::int32_t>& furthest, std::int64_t offset) {
    const auto from = furthest.begin() + (offset - (step - 1));
    _values.insert(_values.end(), from, from + (2 * step - 1));
  }
  std::int64_t at(std::int64_t step, std::int64_t diagonal) const {
    return _values[static_cast<std::size_t>((step - 1) * (step - 1) + diagonal + step - 1)];
  }

 private:
  std::vector<std::int32_t> _values;
};

// From the end back to the start, each step retraced by the search's own choice between the
// neighbouring diagonals.
std::vector<LineOp> backtrackOps(const Trace& trace, std::int64_t steps, std::int64_t n,
                                 std::int64_t m) {
  std::vector<LineOp> ops;
  std::int64_t x = n;
  std::int64_t y = m;
  const auto appendEqualsDownTo = [&](std::int64_t stopX) {
    while (x > stopX) {
      ops.push_back({LineOpType::equal, x - 1, y - 1});
      --x;
      --y;
    }
  };
  for (std::int64_t s = steps; s >= 1; --s) {
    const std::int64_t k = x - y;
    const bool down = k == -s || (k != s && trace.at(s, k - 1) < trace.at(s, k + 1));
    if (down) {
      appendEqualsDownTo(trace.at(s, k + 1));
      ops.push_back({LineOpType::insert, x, y - 1});
      --y;
    } else {
      appendEqualsDownTo(trace.at(s, k - 1) + 1);
      ops.push_back({LineOpType::remove, x - 1, y});
      --x;
    }
  }
  while (x > 0 && y > 0) {
    ops.push_back({LineOpType::equal, x - 1, y - 1});
    --x;
    --y;
  }
  std::reverse(ops.begin(), ops.end());
  return ops;
}

}  // namespace

std::vector<LineOp> trivialDiff(std::int64_t originalCount, std::int64_t modifiedCount) {
  std::vector<LineOp> ops;
  ops.reserve(static_cast<std::size_t>(originalCount + modifiedCount));
  for (std::int64_t i = 0; i < originalCount; ++i)
    ops.push_back({LineOpType::remove, i, 0});
  for (std::int64_t j = 0; j < modifiedCount; ++j)
    ops.push_back({LineOpType::insert, originalCount, j});
  return ops;
}

std::vector<LineOp> myersDiff(std::span<const std::string_view> originalLines,
                              std::span<const std::string_view> modifiedLines,
                              std::span<const std::int64_t> originalHashes,
                              std::span<const std::int64_t> modifiedHashes) {
  const auto n = static_cast<std::int64_t>(originalLines.size());
  const auto m = static_cast<std::int64_t>(modifiedLines.size());
  const std::int64_t max = n + m;
  if (max > maxSearchedLines || n == 0 || m == 0) return trivialDiff(n, m);
  const auto same = [&](std::int64_t x, std::int64_t y) {
    const auto i = static_cast<std::size_t>(x);
    const auto j = static_cast<std::size_t>(y);
    return originalHashes[i] == modifiedHashes[j] && originalLines[i] == modifiedLines[j];
  };
  // furthest[k + max]: the furthest original line reached on diagonal k (x - y == k).
  std::vector<std::int32_t> furthest(static_cast<std::size_t>(2 * max + 1), 0);
  const auto v = [&](std::int64_t k) -> std::int32_t& {
    return furthest[static_cast<std::size_t>(k + max)];
  };
  Trace trace;
  for (std::int64_t d = 0; d <= max; ++d) {
    if (d >= 1) {
      if (d * d > maxTraceEntries) return trivialDiff(n, m);
      trace.keep(d, furthest, max);
    }
    for (std::int64_t k = -d; k <= d; k += 2) {
      // Ties go to the deletion, so a run's removals come before its insertions.
      std::int64_t x = (k == -d || (k != d && v(k - 1) < v(k + 1))) ? v(k + 1) : v(k - 1) + 1;
      std::int64_t y = x - k;
      while (x < n && y < m && same(x, y)) {
        ++x;
        ++y;
      }
      v(k) = static_cast<std::int32_t>(x);
      if (x >= n && y >= m) return backtrackOps(trace, d, n, m);
    }
  }
  return trivialDiff(n, m);
}

}  // namespace zanfo::editor

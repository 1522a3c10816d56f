/*
 * Keeps row heights beside a tree of partial sums, so one height change or one offset lookup
 * touches only O(log n) nodes. The constructor fills both, and setHeight must change both
 * together, or top, total and rowAt would disagree with height.
 */
#include "screens/workspace/row_offsets.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace zanfo::workspace {

RowOffsets::RowOffsets(std::vector<int> heights, int gap)
    : heights_(std::move(heights)), tree_(heights_.size() + 1, 0), gap_(gap) {
  // Linear build: each node passes its sum on to its parent.
  for (std::size_t i = 1; i < tree_.size(); ++i) {
    tree_[i] += heights_[i - 1] + gap_;
    // i & (~i + 1) is the lowest set bit of i: 6 gives 2, so node 6 passes its sum to node 8.
    const std::size_t parent = i + (i & (~i + 1));
    if (parent < tree_.size()) tree_[parent] += tree_[i];
  }
}

void RowOffsets::setHeight(std::int64_t row, int height) {
  assert(row >= 0 && row < count());
  const auto index = static_cast<std::size_t>(row);
  const std::int64_t delta = static_cast<std::int64_t>(height) - heights_[index];
  heights_[index] = height;
  for (std::size_t i = index + 1; i < tree_.size(); i += i & (~i + 1))
    tree_[i] += delta;
}

std::int64_t RowOffsets::top(std::int64_t row) const {
  std::int64_t sum = 0;
  for (auto i = static_cast<std::size_t>(std::clamp<std::int64_t>(row, 0, count())); i > 0;
       i -= i & (~i + 1)) {
    sum += tree_[i];
  }
  return sum;
}

std::int64_t RowOffsets::total() const {
  return heights_.empty() ? 0 : top(count()) - gap_;
}

std::int64_t RowOffsets::rowAt(std::int64_t offset) const {
  assert(count() > 0);
  // Descend to the largest prefix whose sum stays at or below offset: that many rows lie
  // wholly above it.
  std::size_t position = 0;
  std::int64_t remaining = offset;
  for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
    const std::size_t next = position + step;
    // With heights 10, 20, 30 and gap 5, offset 15 skips node 2 (40) and takes node 1 (15), giving
    // row 1; offset 14 gives row 0.
    if (next < tree_.size() && tree_[next] <= remaining) {
      position = next;
      remaining -= tree_[next];
    }
  }
  return std::clamp<std::int64_t>(static_cast<std::int64_t>(position), 0, count() - 1);
}

}  // namespace zanfo::workspace

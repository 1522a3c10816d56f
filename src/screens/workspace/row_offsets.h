#pragma once

#include <cstdint>
#include <vector>

namespace zanfo::workspace {

// The vertical offsets of a list of rows of changing heights with a fixed gap between them:
// where a row starts, which row holds an offset, and the total height, each in O(log n) after
// any row's height changes (a Fenwick tree over height + gap).
class RowOffsets {
 public:
  RowOffsets(std::vector<int> heights, int gap);

  std::int64_t count() const { return static_cast<std::int64_t>(heights_.size()); }
  int height(std::int64_t row) const { return heights_[static_cast<std::size_t>(row)]; }
  void setHeight(std::int64_t row, int height);

  // The offset of the row's top edge; top(count()) is the total plus one gap.
  std::int64_t top(std::int64_t row) const;
  // The height of all rows and the gaps between them (0 without rows).
  std::int64_t total() const;
  // The row whose extent (its gap below included) holds `offset`, clamped to the rows.
  // Precondition: at least one row.
  std::int64_t rowAt(std::int64_t offset) const;

 private:
  std::vector<int> heights_;
  std::vector<std::int64_t> tree_;  // 1-based Fenwick sums of height + gap
  int gap_;
};

}  // namespace zanfo::workspace

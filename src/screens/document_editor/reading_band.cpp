/*
 * Works out, for each place (i, j) in a band along the diagonal of two arrays, the fewest elements
 * still to be set aside on the way to the end of both, cut off at kFar. Column c of row i stands
 * for j = i + band.low + c. Rows are filled from the last up, since each needs the one below it.
 * They are held whole if they fit the byte limit; otherwise the first row of each block is held,
 * and load() rebuilds one block at a time from those.
 */
#include "screens/document_editor/reading_band.h"

#include <algorithm>
#include <cmath>

namespace zanfo::document_editor {

// Without a given size, a block takes about the square root of the rows, but at least 16: 10000
// rows make 100 blocks of 100. No rows still make one block.
RowBlocks::RowBlocks(std::int64_t rows, std::int64_t rowsABlock)
    : n(rows),
      size(rowsABlock > 0
               ? rowsABlock
               : std::max<std::int64_t>(16, static_cast<std::int64_t>(std::sqrt(rows + 1.0)))),
      count(rows == 0 ? 1 : static_cast<std::size_t>((rows + size - 1) / size)) {}

LeastToEnd::LeastToEnd(const ReadingPart& part, const ReadingBand& band, const RowBlocks& blocks,
                       std::size_t mostHeldBytes)
    : part_(part), band_(band), blocks_(blocks) {
  storedKept_.reserve(part.storedCount());
  for (const Role role : part.storedRole)
    storedKept_.push_back(role == Role::kKept ? 1 : 0);
  const auto rows = static_cast<std::size_t>(band.n + 1);
  heldWhole_ = rows * band.width <= mostHeldBytes;
  if (heldWhole_) {
    rows_.resize(rows * band.width);
    for (std::int64_t i = band.n; i >= 0; --i) {
      std::uint8_t* row = &rows_[static_cast<std::size_t>(i) * band.width];
      fill(i, row, i < band.n ? row + band.width : nullptr);
    }
    return;
  }
  firstRows_.resize(blocks.count);
  std::vector<std::uint8_t> below(band.width);
  std::vector<std::uint8_t> row(band.width);
  for (std::int64_t i = band.n; i >= 0; --i) {
    fill(i, row.data(), i < band.n ? below.data() : nullptr);
    const auto block = static_cast<std::size_t>(i / blocks.size);
    // Where the rows divide evenly, row n falls past the last block: with 32 rows in blocks of 16
    // it would be block 2 of 2.
    if (i % blocks.size == 0 && block < blocks.count) firstRows_[block] = row;
    std::swap(row, below);
  }
}

void LeastToEnd::load(std::size_t block) {
  if (heldWhole_ || loaded_ == block) return;
  loaded_ = block;
  const std::int64_t first = blocks_.first(block);
  const std::int64_t last = blocks_.last(block);
  firstHeld_ = first;
  rows_.assign(static_cast<std::size_t>(last - first + 1) * band_.width, kFar);
  std::uint8_t* lastRow = &rows_[static_cast<std::size_t>(last - first) * band_.width];
  // The bottom row of a block is the first row of the next one, saved by the constructor; the last
  // block has no next one and starts from the end of the arrays.
  if (block + 1 < blocks_.count) {
    std::copy(firstRows_[block + 1].begin(), firstRows_[block + 1].end(), lastRow);
  } else {
    fill(last, lastRow, nullptr);
  }
  for (std::int64_t i = last - 1; i >= first; --i) {
    std::uint8_t* row = &rows_[static_cast<std::size_t>(i - first) * band_.width];
    fill(i, row, row + band_.width);
  }
}

void LeastToEnd::fill(std::int64_t i, std::uint8_t* row, const std::uint8_t* below) const {
  const std::int64_t m = band_.m;
  const std::int64_t width = static_cast<std::int64_t>(band_.width);
  // The places of the row that lie within both arrays: columns from first to last.
  const std::int64_t base = i + band_.low;
  const std::int64_t first = std::max<std::int64_t>(0, -base);
  const std::int64_t last = std::min<std::int64_t>(width - 1, m - base);
  std::fill(row, row + width, kFar);
  if (first > last) return;
  if (below == nullptr) {
    // The last row: only stored elements set aside lead to the end.
    for (std::int64_t c = last, toEnd = m - (base + last); c >= first; --c, ++toEnd)
      row[c] = static_cast<std::uint8_t>(std::min<std::int64_t>(toEnd, kFar));
    return;
  }
  const int editedValue = part_.editedValue[static_cast<std::size_t>(i)];
  const bool editedKept = part_.editedRole[static_cast<std::size_t>(i)] == Role::kKept;
  const int* storedValue = part_.storedValue.data();
  const std::uint8_t* storedKept = storedKept_.data();
  // Runs from right to left because the step that sets a stored element aside reads column c + 1
  // of this same row.
  for (std::int64_t c = last; c >= first; --c) {
    // Below: (i + 1, j) is column c - 1 of the next row, (i + 1, j + 1) column c; beside:
    // (i, j + 1) column c + 1.
    int least = c > 0 ? below[c - 1] + 1 : kFar;
    if (const std::int64_t j = base + c; j < m) {
      if (c + 1 < width) least = std::min<int>(least, row[c + 1] + 1);
      if (storedValue[j] == editedValue || (!editedKept && storedKept[j] == 0)) {
        least = std::min<int>(least, below[c]);
      }
    }
    // The sums are ints, so kFar + 1 is cut back to kFar instead of wrapping round in a byte.
    row[c] = static_cast<std::uint8_t>(std::min<int>(least, kFar));
  }
}

}  // namespace zanfo::document_editor

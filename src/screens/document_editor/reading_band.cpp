#include "screens/document_editor/reading_band.h"

#include <algorithm>
#include <cmath>

namespace zanfo::document_editor {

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
  const std::int64_t n = band_.n;
  const std::int64_t m = band_.m;
  const int editedValue = i < n ? part_.editedValue[static_cast<std::size_t>(i)] : -1;
  const bool editedKept = i < n && part_.editedRole[static_cast<std::size_t>(i)] == Role::kKept;
  for (std::size_t c = band_.width; c-- > 0;) {
    const std::int64_t j = band_.placeAt(i, c);
    if (j < 0 || j > m) {
      row[c] = kFar;
      continue;
    }
    int least = i == n && j == m ? 0 : kFar;
    // Below: (i + 1, j) is column c - 1 of the next row, (i + 1, j + 1) column c.
    if (below != nullptr && c > 0) least = std::min(least, below[c - 1] + 1);
    if (j < m) {
      const auto s = static_cast<std::size_t>(j);
      if (c + 1 < band_.width) least = std::min(least, row[c + 1] + 1);
      if (below != nullptr &&
          (part_.storedValue[s] == editedValue || (!editedKept && storedKept_[s] == 0))) {
        least = std::min<int>(least, below[c]);
      }
    }
    row[c] = static_cast<std::uint8_t>(std::min<int>(least, kFar));
  }
}

}  // namespace zanfo::document_editor

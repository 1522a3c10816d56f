#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace zanfo::document_editor {

// The places (i, j) a path through an edited array of n elements and a stored one of m passes
// with at most `most` elements outside its run: the diagonals j - i from `low` to `high`. Each
// row's places are numbered by column from its diagonal `low`.
struct ReadingBand {
  ReadingBand(std::int64_t edited, std::int64_t stored, std::int64_t most)
      : n(edited),
        m(stored),
        low(-(most - (stored - edited)) / 2),
        high((most + (stored - edited)) / 2),
        width(static_cast<std::size_t>(high - low + 1)) {}

  std::int64_t placeAt(std::int64_t i, std::size_t column) const {
    return i + low + static_cast<std::int64_t>(column);
  }
  std::size_t columnOf(std::int64_t i, std::int64_t j) const {
    return static_cast<std::size_t>(j - i - low);
  }

  std::int64_t n;
  std::int64_t m;
  std::int64_t low;
  std::int64_t high;
  std::size_t width;
};

// Rows 0 to n handled in blocks, so that what is held of them grows with the square root of the
// rows: block b holds rows b * size to (b + 1) * size, its last row the next block's first.
struct RowBlocks {
  // `rowsABlock` rows a block; 0: about the square root of the rows.
  RowBlocks(std::int64_t rows, std::int64_t rowsABlock)
      : n(rows),
        size(rowsABlock > 0
                 ? rowsABlock
                 : std::max<std::int64_t>(16, static_cast<std::int64_t>(std::sqrt(rows + 1.0)))),
        count(rows == 0 ? 1 : static_cast<std::size_t>((rows + size - 1) / size)) {}
  std::int64_t first(std::size_t b) const { return static_cast<std::int64_t>(b) * size; }
  std::int64_t last(std::size_t b) const { return std::min(first(b) + size, n); }
  // The block whose rows after its first hold row i > 0.
  std::size_t of(std::int64_t i) const { return static_cast<std::size_t>((i - 1) / size); }

  std::int64_t n;
  std::int64_t size;
  std::size_t count;
};

}  // namespace zanfo::document_editor

/*
 * Works out how many rows a block holds and how many blocks cover them all.
 */
#include "screens/document_editor/array_reading/reading_band.h"

#include <cmath>

namespace zanfo::document_editor {

// With rowsABlock 0, 100 rows give the least size, 16, and 7 blocks, the last one short.
RowBlocks::RowBlocks(std::int64_t rows, std::int64_t rowsABlock)
    : n(rows),
      size(rowsABlock > 0
               ? rowsABlock
               : std::max<std::int64_t>(16, static_cast<std::int64_t>(std::sqrt(rows + 1.0)))),
      count(rows == 0 ? 1 : static_cast<std::size_t>((rows + size - 1) / size)) {}

}  // namespace zanfo::document_editor

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "screens/document_editor/array_reading/reading_band.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_rows.h"
#include "screens/document_editor/array_reading/row_maker.h"

namespace zanfo::document_editor {

// The rows of one search, made from the first to the last: all of them while they fit in
// `mostBytes` (and half of what the budget has left when the search starts), else the first of
// each block, a block's rows made again when they are asked for.
class HeldRows {
 public:
  HeldRows(RowMaker& maker, SearchBounds bounds, const RowBlocks& blocks, std::size_t mostBytes,
           ReadingBudget& budget);

  // Makes every row to row n; false past the bound or the budget.
  bool make();
  const ReadingRow& last() const { return last_; }
  // The rows of block b, its first to its last; none past the budget.
  std::optional<std::vector<ReadingRow>> rowsOf(std::size_t b);

 private:
  // Past what is held whole: only each block's first row stays, and row i, the one made last.
  bool holdByBlocks(std::int64_t i, ReadingRow& row);

  RowMaker& maker_;
  SearchBounds bounds_;
  const RowBlocks& blocks_;
  std::size_t mostBytes_;
  HeldBytes held_;       // taken for a block's rows made again
  RowStore whole_;       // every row, while they fit
  RowStore firsts_;      // each block's first row, past that
  RowStore working_[2];  // the rows being made, past that: one, then the other
  std::size_t workingNow_ = 0;
  RowStore remade_;  // a block's rows made again
  // Every row, or each block's first.
  BudgetedVector<ReadingRow> rows_;
  bool holdingWhole_ = true;
  ReadingRow last_;
};

}  // namespace zanfo::document_editor

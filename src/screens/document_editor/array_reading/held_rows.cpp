/*
 * Makes a search's rows in order, each from the one before, and changes how they are held once
 * they outgrow a byte limit: from then on only block firsts are kept, and a block is rebuilt from
 * its first row on request. make() has to succeed before last() or rowsOf() is used.
 */
#include "screens/document_editor/array_reading/held_rows.h"

#include <algorithm>

namespace zanfo::document_editor {
namespace {

// What the rows being made may take before the last of them moves to a store of its own and the
// others go.
constexpr std::size_t kMostWorkingBytes = std::size_t{1} << 20;

}  // namespace

HeldRows::HeldRows(RowMaker& maker, SearchBounds bounds, const RowBlocks& blocks,
                   std::size_t mostBytes, ReadingBudget& budget)
    : maker_(maker),
      bounds_(bounds),
      blocks_(blocks),
      mostBytes_(std::min(mostBytes, budget.left() / 2)),
      held_(budget),
      whole_(budget),
      firsts_(budget),
      working_{RowStore(budget), RowStore(budget)},
      remade_(budget),
      rows_(&budget) {}

// rows_ holds rows 0 to i - 1 here, so only blocks that begin before i are copied. With blocks of
// 4 and i = 8, rows 0 and 4 are copied here, and make() goes on to add row 8 in the same step.
bool HeldRows::holdByBlocks(std::int64_t i, ReadingRow& row) {
  holdingWhole_ = false;
  BudgetedVector<ReadingRow> firsts(&held_.budget());
  for (std::size_t b = 0; b < blocks_.count && blocks_.first(b) < i; ++b) {
    const std::optional<ReadingRow> first =
        copiedRow(rows_[static_cast<std::size_t>(blocks_.first(b))], firsts_);
    if (!first || !firsts.push_back(*first)) return false;
  }
  rows_ = std::move(firsts);
  const std::optional<ReadingRow> moved = copiedRow(row, working_[workingNow_]);
  if (!moved) return false;
  row = *moved;
  // Let go only after the firsts and row i have been copied out of it.
  whole_.release();
  return true;
}

bool HeldRows::make() {
  // A block's rows, made again or copied out when asked for.
  if (!held_.take(sizeof(ReadingRow) * static_cast<std::size_t>(blocks_.size + 1))) return false;
  rows_.clear();
  holdingWhole_ = true;
  if (!bounds_.load(0)) return false;
  std::optional<ReadingRow> row = maker_.rowAt(nullptr, 0, whole_);
  if (!row || !rows_.push_back(*row)) return false;
  for (std::int64_t i = 1; i <= blocks_.n; ++i) {
    if (!bounds_.load(blocks_.of(i))) return false;
    RowStore& into = holdingWhole_ ? whole_ : working_[workingNow_];
    std::optional<ReadingRow> next = maker_.rowAt(&*row, i, into);
    if (!next) return false;
    row = next;
    if (holdingWhole_ && whole_.bytes() > mostBytes_ && !holdByBlocks(i, *row)) return false;
    if (holdingWhole_) {
      if (!rows_.push_back(*row)) return false;
      continue;
    }
    // The count check matters at the end: with n = 8 and two blocks of 4, row 8 closes block 1 and
    // begins none.
    if (i % blocks_.size == 0 && static_cast<std::size_t>(i / blocks_.size) < blocks_.count) {
      const std::optional<ReadingRow> first = copiedRow(*row, firsts_);
      if (!first || !rows_.push_back(*first)) return false;
    }
    // The rows made before this one are not asked for again.
    if (working_[workingNow_].bytes() > kMostWorkingBytes) {
      RowStore& other = working_[1 - workingNow_];
      other.clear();
      const std::optional<ReadingRow> moved = copiedRow(*row, other);
      if (!moved) return false;
      row = moved;
      // Emptied after the copy, which still reads from this store.
      working_[workingNow_].clear();
      workingNow_ = 1 - workingNow_;
    }
  }
  last_ = *row;
  return true;
}

// After a switch to block firsts, each call empties remade_, so finish with one block's rows
// before asking for another's.
std::optional<std::vector<ReadingRow>> HeldRows::rowsOf(std::size_t b) {
  const std::int64_t first = blocks_.first(b);
  const std::int64_t last = blocks_.last(b);
  if (holdingWhole_)
    return std::vector<ReadingRow>(rows_.begin() + first, rows_.begin() + last + 1);
  if (!bounds_.load(b)) return std::nullopt;
  maker_.remaking();
  remade_.clear();
  // make() adds one first row per block in order, so index b is block b's.
  std::vector<ReadingRow> rows{rows_[b]};
  for (std::int64_t i = first + 1; i <= last; ++i) {
    std::optional<ReadingRow> row = maker_.rowAt(&rows.back(), i, remade_);
    if (!row) return std::nullopt;
    rows.push_back(*row);
  }
  return rows;
}

}  // namespace zanfo::document_editor

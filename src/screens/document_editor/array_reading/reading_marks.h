#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screens/document_editor/array_reading/best_ends.h"
#include "screens/document_editor/array_reading/best_readings.h"
#include "screens/document_editor/array_reading/held_rows.h"
#include "screens/document_editor/array_reading/one_best_path.h"
#include "screens/document_editor/array_reading/reading_band.h"
#include "screens/document_editor/array_reading/reading_part.h"

namespace zanfo::document_editor {

// From the last row to the first, which ways of a search lie on a best path, as bits of the kinds
// of best end they lead to (a pass for each `kindsAPass` kinds, at most 64), and what each edited
// element stands for on those paths: its options over the best readings.
class ReadingMarks {
 public:
  using Masks = BudgetedVector<std::uint64_t>;

  ReadingMarks(const ReadingPart& part, const ReadingBand& band, const RowBlocks& blocks,
               HeldRows& rows, BestEnds& ends, std::size_t kindsAPass, ReadingBudget& budget);

  // Fills best.options, and best.one by following `path` through the rows of the first pass;
  // false past the budget.
  bool mark(BestReadings& best, OneBestPath& path);

 private:
  // The bits of row i's ways from those of the row below (none for the last), along the links
  // that reach them: what a pair or an edited element set aside there stands for is noted on the
  // way.
  void markRow(std::int64_t i, const ReadingRow& row, const ReadingRow* below, Masks& masks,
               const Masks* belowMasks, BestReadings& best);
  // Adds `partner` to edited element i's options, noting where the budget has no room.
  void addOption(BestReadings& best, std::size_t i, const Partner& partner) {
    if (!best.options[i].add(partner, &budget_)) whole_ = false;
  }

  const ReadingPart& part_;
  const ReadingBand& band_;
  const RowBlocks& blocks_;
  HeldRows& rows_;
  BestEnds& ends_;
  std::size_t kindsAPass_;
  ReadingBudget& budget_;
  bool whole_ = true;          // every option noted
  std::size_t passFirst_ = 0;  // the first kind the pass marks
  // By edited element: the bits of the kinds whose best paths set it aside.
  Masks asideEnds_;
};

}  // namespace zanfo::document_editor

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "screens/document_editor/array_reading/reading_band.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"

namespace zanfo::document_editor {

// What setting each element aside costs a path, in one of two tallies, each a lower bound on how
// many elements a reading sets aside (best_readings.h):
// - plain: one an element;
// - tilted: the plain count, plus twice what a value falls short of for every element it sets
//   aside beyond its partners. Where a value stands more often stored, every edited element of it
//   is kept, so one set aside is kept with a stored one set aside: edited ones cost 3 and stored
//   ones -1, which a reading that pairs them pays back. A reading's tilted count is never above
//   its plain one, but a path whose kept elements cannot all find partners pays for each of them
//   at once, where the plain count pays only further on.
enum class AsideTally : std::uint8_t { kPlain, kTilted };

struct AsideCosts {
  AsideCosts() = default;
  AsideCosts(const ReadingPart& part, AsideTally tally);
  std::vector<std::int8_t> edited;  // by edited element
  std::vector<std::int8_t> stored;  // by stored element
};

// From each place of the band, the least that a path to the end sets aside (by a tally) when any
// two elements that may pair do, whatever a value can spare: no reading does better, so a way that
// cannot reach the end within the bound from there is dropped. Held whole while the budget allows
// (and `mostHeldBytes`); else only the first row of each block, the others made again from the
// next block's first as the block is loaded.
class LeastToEnd {
 public:
  static constexpr std::int16_t kFar = std::numeric_limits<std::int16_t>::max();
  // Lower than any bound tells: no way is dropped for it.
  static constexpr std::int16_t kNear = std::numeric_limits<std::int16_t>::min();

  LeastToEnd(const ReadingPart& part, const ReadingBand& band, const RowBlocks& blocks,
             AsideTally tally, ReadingBudget& budget, std::size_t mostHeldBytes);

  // False where the budget had no room for what it holds.
  bool ready() const { return ready_; }
  // Makes the rows of block b ready (nothing to do when all are held); false past the budget.
  bool load(std::size_t block);
  // The least at column `column` of row i, a row of the loaded block; kFar where the end is out
  // of reach, kNear where it lies too far below 0 to bound anything.
  std::int16_t at(std::int64_t i, std::size_t column) const {
    return rows_[static_cast<std::size_t>(i - firstHeld_) * band_.width + column];
  }
  const AsideCosts& costs() const { return costs_; }

 private:
  void fill(std::int64_t i, std::int16_t* row, const std::int16_t* below) const;

  const ReadingPart& part_;
  const ReadingBand& band_;
  const RowBlocks& blocks_;
  HeldBytes held_;  // its costs, and what it sums them in
  AsideCosts costs_;
  std::vector<std::int32_t> storedToEnd_;  // the cost of setting aside stored j and all after it
  bool heldWhole_ = false;
  bool ready_ = true;
  BudgetedVector<std::int16_t> firstRows_;  // each block's first row, when not held whole
  BudgetedVector<std::int16_t> rows_;       // the rows held, from firstHeld_
  std::int64_t firstHeld_ = 0;
  std::size_t loaded_ = SIZE_MAX;
};

}  // namespace zanfo::document_editor

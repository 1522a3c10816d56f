#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "screens/document_editor/array_reading/least_to_end.h"
#include "screens/document_editor/array_reading/reading_band.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_keys.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/array_reading/reading_rows.h"

namespace zanfo::document_editor {

// The two tallies of the least to the end that a search prunes its ways with.
struct SearchBounds {
  LeastToEnd& plain;
  LeastToEnd& tilted;

  bool load(std::size_t block) { return plain.load(block) && tilted.load(block); }
};

// Makes the rows of one search (best_readings.h), each from the row above: at each place of the
// band the ways that reach it with at most `most` elements set aside and can still reach the end
// within it in both tallies, those with the same key going on as one, the best of them, linked to
// every way it is best from.
class RowMaker {
 public:
  RowMaker(const ReadingPart& part, ReadingKeys& keys, const ReadingBand& band, SearchBounds bounds,
           std::int64_t most, ReadingBudget& budget);
  RowMaker(const RowMaker&) = delete;
  RowMaker& operator=(const RowMaker&) = delete;

  // Row i from row i - 1 (none for the first), the bounds loaded for it, its ways put in `into`;
  // none past the bound or the budget.
  std::optional<ReadingRow> rowAt(const ReadingRow* above, std::int64_t i, RowStore& into);

  // Rows made again while the best paths are marked were made once already: they are not
  // counted against the bound again.
  void remaking() { remaking_ = true; }

  // How many ways a search may make in all: two for each place of its band and a million
  // besides, so that it costs in proportion to the array and the elements outside the run.
  static constexpr std::size_t kWaysForEachPlace = 2;
  static constexpr std::size_t kWaysBesides = std::size_t{1} << 20;

 private:
  // A way offered to a place, and the link it would come by (none for the start).
  struct Candidate {
    ReadingWay way;
    WayLink link;
    bool linked = true;
  };

  bool followsOnly(const ReadingRow& above, std::int64_t i) const;
  // Whether a way with these tallies can still reach the end from column c of row i.
  bool reaches(std::int64_t outside, std::int64_t tilted, std::int64_t i, std::size_t c) const;
  bool offerFromAbove(const ReadingRow& above, std::int64_t i, std::size_t c);
  // Offers way k (`from`) to column c of row i with one more element set aside, at `cost` in
  // the tilted tally, its key after the step `after` makes of it; false past the budget.
  template <typename After>
  bool offerAside(const ReadingWay& from, std::size_t k, WayLink::Step step, std::int32_t cost,
                  std::int64_t i, std::size_t c, After after);
  bool gather();
  // The row made, put in `into`.
  std::optional<ReadingRow> commit(RowStore& into) const;
  std::optional<std::int64_t> commonOf(std::size_t i, std::size_t j);

  const ReadingPart& part_;
  ReadingKeys& keys_;
  const ReadingBand& band_;
  SearchBounds bounds_;
  std::int64_t most_;
  ReadingBudget& budget_;
  BudgetedVector<Candidate> candidates_;
  // The row being made, with a start for every column of the band.
  RowStore made_;
  std::size_t waysMade_ = 0;
  std::size_t mostWays_;
  bool remaking_ = false;
  // For each key, the last place it was gathered at (numbered by place_) and its way there.
  std::uint64_t place_ = 0;
  BudgetedVector<std::uint64_t> seenAt_;
  BudgetedVector<std::uint32_t> indexOf_;
  std::unordered_map<std::uint64_t, std::optional<std::int64_t>> common_;
  HeldBytes commonBytes_;  // taken for common_
};

}  // namespace zanfo::document_editor

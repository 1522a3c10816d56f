#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screens/document_editor/array_reading/best_ends.h"
#include "screens/document_editor/array_reading/best_readings.h"
#include "screens/document_editor/array_reading/reading_band.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/array_reading/reading_rows.h"

namespace zanfo::document_editor {

// One best reading, followed back from the first best end through the links: it sets elements
// aside where it can, so that of alike elements the earlier ones stay in the run (a copy is mostly
// typed after its original); the elements it sets aside are paired as its end pairs them.
class OneBestPath {
 public:
  OneBestPath(const ReadingPart& part, const ReadingBand& band, BestEnds& ends,
              const ReadingRow& last);

  // Follows the path back through the rows of a block, `first` its first row, as far as that
  // row, or to the start where `toTheStart`.
  void follow(const std::vector<ReadingRow>& rows, std::int64_t first, bool toTheStart,
              BestReadings& best);
  // Pairs the elements the path set aside, of a kind the earlier ones kept where some are.
  bool pairAside(BestReadings& best) const;

 private:
  // The order in which the path prefers the steps: an edited element set aside, a stored one, a
  // pair.
  static int rank(WayLink::Step step);

  const ReadingPart& part_;
  const ReadingBand& band_;
  BestEnds& ends_;
  std::int64_t row_;
  std::size_t column_;
  std::size_t way_ = 0;
  // Edited elements the path set aside, last first: no more than kMostOutside, as few as a
  // search may set aside, so they are not counted against the budget.
  std::vector<std::size_t> aside_;
};

}  // namespace zanfo::document_editor

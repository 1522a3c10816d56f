#include "screens/document_editor/array_reading/best_readings.h"

#include <optional>

#include "screens/document_editor/array_reading/best_ends.h"
#include "screens/document_editor/array_reading/held_rows.h"
#include "screens/document_editor/array_reading/least_to_end.h"
#include "screens/document_editor/array_reading/longest_runs.h"
#include "screens/document_editor/array_reading/one_best_path.h"
#include "screens/document_editor/array_reading/reading_band.h"
#include "screens/document_editor/array_reading/reading_keys.h"
#include "screens/document_editor/array_reading/reading_marks.h"
#include "screens/document_editor/array_reading/row_maker.h"

namespace zanfo::document_editor {
namespace {

// The fewest elements outside the run when any two elements that may pair do, whatever a value
// can spare: no reading does better. None past kMostOutside or the budget.
std::optional<std::int64_t> leastOutside(const ReadingPart& part, ReadingBudget& budget) {
  const std::size_t n = part.editedCount();
  const std::size_t m = part.storedCount();
  HeldBytes held(budget);
  if (!held.take(sizeof(int) * (n + m))) return std::nullopt;
  // An element that is not kept in every reading may pair with any other such one.
  const auto symbolsOf = [](const std::vector<int>& values, const std::vector<Role>& roles) {
    std::vector<int> symbols(values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
      symbols[k] = roles[k] == Role::kKept ? values[k] : ~values[k];
    return symbols;
  };
  const std::vector<int> edited = symbolsOf(part.editedValue, part.editedRole);
  const std::vector<int> stored = symbolsOf(part.storedValue, part.storedRole);
  LongestRuns runs(edited, stored, part.valueCount(), budget);
  if (!runs.read({}, static_cast<std::size_t>(kMostOutside))) return std::nullopt;
  return static_cast<std::int64_t>(n + m - 2 * runs.longest());
}

// One search with at most `most` elements outside the run: the rows from the start, the best
// ends, then from the end back which ways lie on a best path.
class Search {
 public:
  Search(const ReadingPart& part, ReadingKeys& keys, std::int64_t most,
         const SearchHolding& holding, ReadingBudget& budget)
      : part_(part),
        holding_(holding),
        band_(static_cast<std::int64_t>(part.editedCount()),
              static_cast<std::int64_t>(part.storedCount()), most),
        blocks_(band_.n, holding.blockRows),
        plain_(part, band_, blocks_, AsideTally::kPlain, budget, holding.mostBoundBytes),
        tilted_(part, band_, blocks_, AsideTally::kTilted, budget, holding.mostBoundBytes),
        maker_(part, keys, band_, SearchBounds{plain_, tilted_}, most, budget),
        rows_(maker_, SearchBounds{plain_, tilted_}, blocks_, holding.mostRowBytes, budget),
        ends_(part, keys, budget),
        budget_(budget),
        most_(most) {}

  // Whether a best reading lies within the bound; none where the search passes its own.
  std::optional<bool> run(BestReadings& best) {
    if (!plain_.ready() || !tilted_.ready()) return std::nullopt;
    // Where no path reaches the end within the bound in either tally, nothing is made.
    const std::size_t start = band_.columnOf(0, 0);
    if (!SearchBounds{plain_, tilted_}.load(0)) return std::nullopt;
    if (plain_.at(0, start) > most_ || tilted_.at(0, start) > most_) return false;
    if (!rows_.make()) return std::nullopt;
    const std::optional<bool> ended = ends_.find(rows_.last(), band_.columnOf(band_.n, band_.m));
    if (!ended || !*ended) return ended;
    const auto n = static_cast<std::size_t>(band_.n);
    best.one.assign(n, Partner{});
    best.options = std::vector<PartnerOptions>(n);
    best.outside = most_;
    OneBestPath path(part_, band_, ends_, rows_.last());
    ReadingMarks marks(part_, band_, blocks_, rows_, ends_, holding_.endKindsAPass, budget_);
    if (!marks.mark(best, path) || !path.pairAside(best)) return std::nullopt;
    return true;
  }

 private:
  const ReadingPart& part_;
  const SearchHolding& holding_;
  ReadingBand band_;
  RowBlocks blocks_;
  LeastToEnd plain_;
  LeastToEnd tilted_;
  RowMaker maker_;
  HeldRows rows_;
  BestEnds ends_;
  ReadingBudget& budget_;
  std::int64_t most_;
};

}  // namespace

BestReadings readBest(const ReadingPart& part, ReadingBudget& budget,
                      const SearchHolding& holding) {
  BestReadings best;
  const std::optional<std::int64_t> least = leastOutside(part, budget);
  if (!least) {
    best.pastTheBound = true;
    return best;
  }
  // Elements outside the run go in twos but where the arrays differ in length.
  const std::int64_t mostAllowed = kMostOutside - ((kMostOutside - *least) % 2);
  ReadingKeys keys(part, budget);
  // Where the keys had no room, nothing is searched: past the budget.
  for (std::int64_t most = *least; keys.ready() && most <= mostAllowed; most += 2) {
    Search search(part, keys, most, holding, budget);
    const std::optional<bool> found = search.run(best);
    if (!found) break;
    if (*found) return best;
  }
  best = BestReadings{};
  best.pastTheBound = true;
  return best;
}

}  // namespace zanfo::document_editor

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "screens/document_editor/array_reading/reading_budget.h"

namespace zanfo::document_editor {

// What the longest runs do with one edited element (see LongestRuns).
struct RunPlaces {
  std::size_t edited = 0;
  // Whether some longest run leaves the element outside it.
  bool setAside = false;
  // The stored elements some longest run pairs it with, ascending.
  std::vector<std::uint32_t> pairedWith;
};

// The longest runs of pairs in order (the longest common subsequences) of an edited and a stored
// sequence whose elements pair where their symbols are equal, or where both stand for any
// (~symbol, below 0: the symbol, or any element that stands for any), computed as bit rows: a
// machine word holds 64 places of a row, and a row is made only within the band of places that a
// run with at most `outside` elements of the two sides outside it can reach, so a pass costs edited
// × outside / 64 steps. The band is widened, twice as wide each time, until a longest run lies
// within it; past the most elements outside asked for, the runs are not read.
//
// Where every value of an array edit stands as often on both sides, a reading pairs as many
// elements as it can: a run of pairs in order, and the rest paired among themselves out of
// order. Its moves are its pairs less its longest run in order, so the readings with the fewest
// moves are those built on a longest run: in them an element stands for a stored element a
// longest run pairs it with, or, where a longest run leaves it outside, for any element that run
// leaves outside as well.
class LongestRuns {
 public:
  // Symbols are numbered from 0 up to `symbols`. What it holds is taken from `budget` and given
  // back when it goes.
  LongestRuns(const std::vector<int>& edited, const std::vector<int>& stored, std::size_t symbols,
              ReadingBudget& budget);
  LongestRuns(const LongestRuns&) = delete;
  LongestRuns& operator=(const LongestRuns&) = delete;
  ~LongestRuns() { budget_.giveBack(held_); }

  // Reads what the longest runs do with each edited element of `asked` (ascending; none: only
  // their length, the one thing read where elements stand for any): false where a longest run
  // leaves more than `mostOutside` elements outside, or the budget does not hold its rows.
  bool read(const std::vector<std::size_t>& asked, std::size_t mostOutside = kMostRunOutside);
  // After read: one for each element asked, in its order.
  const std::vector<RunPlaces>& places() const { return places_; }
  // After read with elements asked: whether some longest run leaves both edited element i and
  // stored element j outside it (then a reading on that run may pair them out of order); none
  // where the budget does not hold the rows it takes. It reads the runs again over the elements
  // whose rows reach either, from rows marked every kRowsBetweenMarks elements on each pass.
  std::optional<bool> apart(std::size_t i, std::size_t j);
  // The stored places of `symbol`, ascending.
  std::span<const std::uint32_t> placesOf(int symbol) const {
    const auto s = static_cast<std::size_t>(symbol);
    return {symbolPlaces_.data() + placesFrom_[s], placesFrom_[s + 1] - placesFrom_[s]};
  }
  // The length of a longest run, once read.
  std::size_t longest() const { return longest_; }
  // The words of bit rows it has stepped through (its work, for surveys: reading_work.h).
  std::uint64_t wordsStepped() const { return wordsStepped_; }

  static constexpr std::size_t kMostRunOutside = 16384;
  static constexpr std::size_t kRowsBetweenMarks = 64;

 private:
  using Row = std::vector<std::uint64_t>;
  // The diagonals (stored place less edited place) a pass reaches.
  struct Band {
    long long low;
    long long high;
  };
  // One pass's row, made from the first edited element (or from the last, over the stored
  // elements from the last), with what the words no later step changes hold.
  struct Pass {
    Row row;
    std::size_t frozenWords = 0;
    std::size_t frozenGains = 0;
  };
  // A row held for an element asked: its words from `first` on, and the gains before them.
  struct Held {
    std::size_t first = 0;
    std::size_t gainsBefore = 0;
    Row words;
  };

  enum class Try { kRead, kWider, kFailed };
  // No stored place: nothing masked.
  static constexpr std::size_t kNoPlace = SIZE_MAX;

  bool hold(std::size_t bytes);
  // The band's part of a pass's `step`-th row, with the gains before it.
  Held heldAt(const Pass& pass, std::size_t step, const Band& band) const;
  // A pass again from a held row: its words after the part are still all 1 bits.
  Pass passFrom(const Held& held) const;
  // One try within the band of runs with at most `outside` elements outside them.
  Try readWithin(std::size_t outside, const std::vector<std::size_t>& asked);
  // Takes edited element i into the pass, as its `step`-th row, where it pairs with no element
  // at stored place `masked` (as the pass numbers places).
  void step(Pass& pass, std::size_t step, std::size_t i, const Band& band, bool fromEnd,
            std::size_t masked = kNoPlace);
  // Freezes the words before the band of the pass's `step`-th row.
  void freeze(Pass& pass, std::size_t step, const Band& band) const;
  // The run's length over stored[0, place) (from the end: over the last `place` elements).
  std::size_t gainsBefore(const Pass& pass, std::size_t place) const;
  bool placesAt(std::size_t i, const Held& before, const Pass& after, const Band& band,
                RunPlaces& places);

  const std::vector<int>& edited_;
  const std::vector<int>& stored_;
  ReadingBudget& budget_;
  std::size_t held_ = 0;
  bool ready_ = false;
  std::size_t words_;
  // The stored places of each symbol, ascending, symbol after symbol.
  std::vector<std::uint32_t> placesFrom_;
  std::vector<std::uint32_t> symbolPlaces_;
  Row match_;
  Row any_;  // the stored places that stand for any
  // By symbol, its rows among denseRows_ (from the start, then from the end), or -1.
  std::vector<int> denseOf_;
  std::vector<Row> denseRows_;
  std::size_t longest_ = 0;
  std::uint64_t wordsStepped_ = 0;
  std::vector<RunPlaces> places_;
  // Once read with elements asked: the band of the longest runs, and the rows marked on each
  // pass, every kRowsBetweenMarks elements.
  Band band_{0, 0};
  std::vector<Held> forwardMarks_;
  std::vector<Held> backwardMarks_;
};

}  // namespace zanfo::document_editor

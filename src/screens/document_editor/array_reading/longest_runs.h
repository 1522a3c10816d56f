#pragma once

#include <cstddef>
#include <cstdint>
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
// sequence whose elements pair where their symbols are equal, computed as bit rows: a machine
// word holds 64 places of a row, so the table costs edited × stored / 64 steps whatever the
// differences, and only the rows asked about are held.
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

  // Reads what the longest runs do with each edited element of `asked` (ascending): false where
  // the budget does not hold its rows.
  bool read(const std::vector<std::size_t>& asked);
  // After read: one for each element asked, in its order.
  const std::vector<RunPlaces>& places() const { return places_; }
  // The length of a longest run, once read.
  std::size_t longest() const { return longest_; }

 private:
  using Row = std::vector<std::uint64_t>;

  bool hold(std::size_t bytes);
  // Takes edited element i into `row`: from the start, or (`fromEnd`) from the end, where the
  // row's places run from the last stored element back.
  void step(Row& row, std::size_t i, bool fromEnd);
  // `before`: the row of the edited elements before i; `afterFromEnd`: that of those after it.
  bool placesAt(std::size_t i, const Row& before, const Row& afterFromEnd, RunPlaces& places);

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
  Row turned_;
  std::size_t longest_ = 0;
  std::vector<RunPlaces> places_;
};

}  // namespace zanfo::document_editor

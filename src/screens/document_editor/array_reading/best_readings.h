#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"

namespace zanfo::document_editor {

// The best readings of a stretch of an array edit (element_pairing.h): those with the fewest
// moves, then the most in common. Indexes are the stretch's own; a partner names the first
// stored element of its kind, which stores as any of them would.
struct BestReadings {
  bool pastTheBound = false;
  std::int64_t outside = 0;             // elements outside the run in a best reading
  std::vector<Partner> one;             // for each edited element, in one best reading
  std::vector<PartnerOptions> options;  // for each edited element, in every best reading
};

// How much of the search is held at once. Past these (or half of what the budget has left), rows
// are held by blocks and made again as they are needed (tests make them small to read every edit
// that way).
struct SearchHolding {
  std::size_t mostRowBytes = std::size_t{24} << 20;   // the ways of every row
  std::size_t mostBoundBytes = std::size_t{1} << 25;  // the least to the end from every place
  std::int64_t blockRows = 0;                         // rows in a block; 0: the square root
  std::size_t endKindsAPass = 64;                     // kinds of best end a marking pass tells
};

// Searches the readings as paths through the two arrays: a path takes pairs that keep their
// order (its run) and sets the other elements aside, which then pair among themselves out of
// order (set_aside_pairing.h). The fewest moves are the fewest elements set aside. Paths that
// reach a place having done the same as far as the rest depends on it (reading_keys.h: counted
// by kind, never by element) go on as one, so copies of a value cost no more than one element
// each; places from which no path can reach the end within the bound are skipped, by two lower
// bounds on what is left to set aside (least_to_end.h). The search tries bounds from the least
// any path sets aside upwards, two at a time, and the first within which a reading ends is the
// fewest moves.
//
// The bound: at most kMostOutside elements of the two arrays outside the run (an element
// inserted or removed counts once, one moved twice); no more ways made than RowMaker allows; at
// most BestEnds::kMostKinds kinds of best end; and what it holds within `budget`.
BestReadings readBest(const ReadingPart& part, ReadingBudget& budget,
                      const SearchHolding& holding = {});

inline constexpr std::int64_t kMostOutside = 128;

}  // namespace zanfo::document_editor

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screens/document_editor/reading_part.h"

namespace zanfo::document_editor {

// The best readings of a stretch of an array edit (element_pairing.h): those with the fewest
// moves, then the most in common. Indexes are the stretch's own.
struct BestReadings {
  bool pastTheBound = false;
  std::vector<Partner> one;                   // for each edited element, in one best reading
  std::vector<std::vector<Partner>> options;  // for each edited element, in every best reading
};

// Searches the readings as paths through the two arrays: a path takes pairs that keep their
// order (its run) and sets the other elements aside, which then pair among themselves out of
// order (set_aside_pairing.h). The fewest moves are the longest run; paths that cannot reach it
// are dropped as soon as they fall behind. Paths that have set aside the same elements (by
// value where which one does not matter) and replaced as many contested ones go on as one.
//
// The bound: at most kMostDifferences elements outside the longest run a path could take when
// contested values are not counted, and at most kMostStates states of the search beyond one for
// each place in the arrays.
BestReadings readBest(const ReadingPart& part);

inline constexpr std::int64_t kMostDifferences = 64;
inline constexpr std::size_t kMostStates = std::size_t{1} << 18;

}  // namespace zanfo::document_editor

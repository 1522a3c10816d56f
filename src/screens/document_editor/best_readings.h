#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screens/document_editor/reading_part.h"

namespace zanfo::document_editor {

// The best readings of a stretch of an array edit (element_pairing.h): those with the fewest
// moves, then the most in common. Indexes are the stretch's own; a partner names the first
// stored element of its kind, which stores as any of them would.
struct BestReadings {
  bool pastTheBound = false;
  std::vector<Partner> one;                   // for each edited element, in one best reading
  std::vector<std::vector<Partner>> options;  // for each edited element, in every best reading
};

// How much of the search is held at once. Past these, rows are held by blocks and made again
// as they are needed (tests make them small to read every edit that way).
struct SearchHolding {
  std::size_t mostRowBytes = std::size_t{24} << 20;   // the ways of every row
  std::size_t mostBoundBytes = std::size_t{1} << 25;  // the least to the end from every place
  std::int64_t blockRows = 0;                         // rows in a block; 0: the square root
  std::size_t endClassesAPass = 64;                   // kinds of best end a marking pass tells
};

// Searches the readings as paths through the two arrays: a path takes pairs that keep their
// order (its run) and sets the other elements aside, which then pair among themselves out of
// order (set_aside_pairing.h). The fewest moves are the fewest elements set aside. Paths that
// reach a place having done the same as far as the rest depends on it (reading_keys.h: counted
// by kind, never by element) go on as one, so copies of a value cost no more than one element
// each; places no path with the fewest elements set aside can pass are skipped.
//
// The bound: at most kMostOutside elements of the two arrays outside the run (an element
// inserted or removed counts once, one moved twice), at most kMostWaysAtOnePlace ways of
// reaching one place that the rest could tell apart, in all no more than kMostWaysAPlace ways
// for each place of the band (besides kMostWaysBesides), so that the search costs in
// proportion to the array and the elements outside the run, and at most kMostEndClasses kinds
// of best end (ends whose elements set aside may stand for different partners).
BestReadings readBest(const ReadingPart& part, const SearchHolding& holding = {});

inline constexpr std::int64_t kMostOutside = 128;
inline constexpr std::size_t kMostWaysAtOnePlace = 4096;
inline constexpr std::size_t kMostEndClasses = 1024;
inline constexpr std::size_t kMostWaysAPlace = 2;
inline constexpr std::size_t kMostWaysBesides = std::size_t{1} << 20;

}  // namespace zanfo::document_editor

#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "screens/document_editor/array_reading/reading_part.h"

namespace zanfo::document_editor {

// The elements that a reading sets aside from its run, which then pair among themselves out of
// order: by kind, with how many of each. Elements whose pairing nothing can change (kept with a
// value of one kind on each side) are left out.
struct SetAside {
  std::vector<std::pair<int, std::size_t>> edited;  // edited kinds
  std::vector<std::pair<int, std::size_t>> stored;  // stored kinds
};

// How the elements set aside pair among themselves, in the best ways: as many kept with a stored
// element of their value as can be, then as many changed ones replacing left-overs as can be,
// with the most in common; the rest new or removed. They are no more than a search sets aside
// (best_readings.h), so the pairing's cube of them stays small.
struct SetAsidePairing {
  bool pastTheBound = false;
  std::int64_t inCommon = 0;
  // For each entry of SetAside::edited: the partners of its elements in one best way, kept ones
  // first; and every partner one of them has in some best way.
  std::vector<std::vector<Partner>> one;
  std::vector<PartnerOptions> options;
};

SetAsidePairing pairSetAside(const ReadingPart& part, const SetAside& aside);

}  // namespace zanfo::document_editor

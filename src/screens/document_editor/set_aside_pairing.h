#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screens/document_editor/reading_part.h"

namespace zanfo::document_editor {

// The elements that a reading sets aside from its run in order, by value where which one it is
// does not matter and by index where it does (ReadingPart::editedTracked).
struct SetAside {
  std::vector<std::size_t> edited;  // tracked edited elements, ascending
  std::vector<std::size_t> stored;  // tracked stored elements, ascending
  // By value: how many of a contested value's elements replaced, or were replaced, in the run.
  std::vector<std::size_t> replacedInRun;
};

// How the elements set aside pair among themselves, in the best ways: each kept with a stored
// element of its value, and as many changed ones as there are left-overs (or the reverse)
// replacing them, with the most in common; the rest new or removed.
struct SetAsidePairing {
  bool pastTheBound = false;
  std::int64_t inCommon = 0;
  // For each of SetAside::edited: its partner in one best way, and in every best way.
  std::vector<Partner> one;
  std::vector<std::vector<Partner>> options;
};

// `keptWith` gives, for a value whose stored elements are alike in bytes, one stored element of
// it: every edited element kept with one of them stores the same bytes.
SetAsidePairing pairSetAside(const ReadingPart& part, const SetAside& aside,
                             const std::vector<std::size_t>& keptWith);

// The most elements set aside that a pairing tries at once: on the side of fewer, changed or
// left over, and on the other.
inline constexpr std::size_t kMostSetAsideHeld = 12;
inline constexpr std::size_t kMostSetAsideSteps = 64;

}  // namespace zanfo::document_editor

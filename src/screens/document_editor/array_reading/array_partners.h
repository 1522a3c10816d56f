#pragma once

#include <cstddef>
#include <vector>

#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"

namespace zanfo::document_editor {

// What each edited element of an array stands for: in one best reading, and in every best
// reading (its options), indexed over the whole array. Its storage is taken from the budget: none
// is held where the budget had no room (then it is not ready).
struct ArrayPartners {
  ArrayPartners(std::size_t edited, ReadingBudget& budget) : held(budget) {
    if (!held.take(edited * (sizeof(Partner) + sizeof(PartnerOptions)))) return;
    one.resize(edited);
    options.resize(edited);
    ready = true;
  }

  // Edited element i is kept with stored element j in every reading.
  void keep(std::size_t i, std::size_t j) { fix(i, Partner{Partner::Kind::kKept, j}); }
  // Edited element i stands for `partner` in every reading.
  void fix(std::size_t i, const Partner& partner) {
    one[i] = partner;
    options[i] = PartnerOptions(partner);
  }
  // The partners a reading of a stretch found, its indexes from `editedFrom` and `storedFrom`;
  // false past the budget.
  [[nodiscard]] bool takeStretch(std::size_t editedFrom, std::size_t storedFrom,
                                 const std::vector<Partner>& stretchOne,
                                 const std::vector<PartnerOptions>& stretchOptions) {
    const auto inWhole = [storedFrom](Partner partner) {
      if (partner.kind != Partner::Kind::kNew) partner.stored += storedFrom;
      return partner;
    };
    for (std::size_t i = 0; i < stretchOne.size(); ++i) {
      one[editedFrom + i] = inWhole(stretchOne[i]);
      options[editedFrom + i].clear();
      for (const Partner& partner : stretchOptions[i]) {
        if (!options[editedFrom + i].add(inWhole(partner), &held.budget())) return false;
      }
    }
    return true;
  }

  HeldBytes held;
  bool ready = false;
  std::vector<Partner> one;
  std::vector<PartnerOptions> options;
};

}  // namespace zanfo::document_editor

#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/array_reading/shown_kinds.h"
#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {

// Stretches of an edited array and of the stored one as the search reads them (reading_part.h),
// from their elements' values and kinds (shown_kinds.h).
class StretchParts {
 public:
  StretchParts(const ShownKinds& kinds, const std::vector<platform::JsonNode>& edited,
               const StoredMembers& stored);

  // The stretch edited[editedFrom, editedEnd) over stored[storedFrom, storedEnd) as the search
  // reads it, its values and kinds numbered anew from 0; what its elements have in common is
  // counted within `budget`.
  ReadingPart partOf(std::size_t editedFrom, std::size_t editedEnd, std::size_t storedFrom,
                     std::size_t storedEnd, ReadingBudget& budget);

 private:
  // Numbers of the whole (values or kinds) numbered anew from 0 in the order they come, with
  // nothing allocated for each part once the largest is made.
  class Renumbering {
   public:
    void reset(std::size_t numbers) {
      if (anew_.size() < numbers) anew_.resize(numbers, -1);
    }
    // The number anew of `number`, and whether it was numbered now.
    std::pair<int, bool> add(int number) {
      int& anew = anew_[static_cast<std::size_t>(number)];
      if (anew >= 0) return {anew, false};
      anew = static_cast<int>(numbered_.size());
      numbered_.push_back(number);
      return {anew, true};
    }
    int of(int number) { return add(number).first; }
    std::size_t count() const { return numbered_.size(); }
    void takeBack() {
      for (const int number : numbered_)
        anew_[static_cast<std::size_t>(number)] = -1;
      numbered_.clear();
    }

   private:
    std::vector<int> anew_;
    std::vector<int> numbered_;
  };

  const ShownKinds& kinds_;
  const std::vector<platform::JsonNode>& edited_;
  const StoredMembers& stored_;
  // Values, edited kinds and stored kinds, numbered anew for a part.
  Renumbering renumbering_[3];
};

}  // namespace zanfo::document_editor

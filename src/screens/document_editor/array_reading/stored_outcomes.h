#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/element_pairing.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {

// What an edited element stores with a partner: its type and value bytes, "" where it is refused
// there, none where it was not tried (trying has a bound, and so has the budget). Elements typed
// alike store alike over the same stored value, so each kind of edited element is tried once over
// each stored value it depends on (built_against.h).
class StoredOutcomes {
 public:
  // `editedKind` numbers the edited elements typed alike (-1: an element of its own).
  StoredOutcomes(const std::vector<platform::JsonNode>& edited, const StoredMembers& stored,
                 const ElementTrials& trials, const std::vector<int>& editedKind,
                 ReadingBudget& budget);
  StoredOutcomes(const StoredOutcomes&) = delete;
  StoredOutcomes& operator=(const StoredOutcomes&) = delete;

  std::optional<std::string> of(std::size_t i, const Partner& partner);
  // Whether edited element i stores the same with either partner (both tried).
  bool same(std::size_t i, const Partner& a, const Partner& b);

  const StoredMembers& stored() const { return stored_; }
  const ElementTrials& trials() const { return trials_; }

 private:
  const std::vector<platform::JsonNode>& edited_;
  const StoredMembers& stored_;
  const ElementTrials& trials_;
  const std::vector<int>& editedKind_;
  HeldBytes held_;  // taken for known_
  std::unordered_map<std::string, std::optional<std::string>> known_;
};

}  // namespace zanfo::document_editor

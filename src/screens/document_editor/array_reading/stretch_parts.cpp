#include "screens/document_editor/array_reading/stretch_parts.h"

#include "screens/document_editor/array_reading/element_resemblance.h"

namespace zanfo::document_editor {

using platform::JsonNode;

StretchParts::StretchParts(const ShownKinds& kinds, const std::vector<JsonNode>& edited,
                           const StoredMembers& stored)
    : kinds_(kinds), edited_(edited), stored_(stored) {}

ReadingPart StretchParts::partOf(std::size_t editedFrom, std::size_t editedEnd,
                                 std::size_t storedFrom, std::size_t storedEnd,
                                 ReadingBudget& budget) {
  ReadingPart part;
  // Numbered anew in the order they come: by what they are numbered in the whole, each taken
  // back once the part is made.
  Renumbering& values = renumbering_[0];
  Renumbering& editedKinds = renumbering_[1];
  Renumbering& storedKinds = renumbering_[2];
  values.reset(kinds_.storedAlike.size());
  editedKinds.reset(kinds_.editedKindCount());
  storedKinds.reset(kinds_.storedKindCount());
  // Each side's elements by value and kind, numbered anew, and each kind's value and first.
  const auto number = [&](std::size_t from, std::size_t end, const std::vector<int>& value,
                          const std::vector<int>& kind, Renumbering& kinds,
                          std::vector<int>& partValue, std::vector<int>& partKind,
                          std::vector<int>& kindValue, std::vector<std::uint32_t>& kindFirst) {
    partValue.reserve(end - from);
    partKind.reserve(end - from);
    for (std::size_t at = from; at < end; ++at) {
      partValue.push_back(values.of(value[at]));
      const auto [anew, added] = kinds.add(kind[at]);
      if (added) {
        kindValue.push_back(partValue.back());
        kindFirst.push_back(static_cast<std::uint32_t>(at - from));
      }
      partKind.push_back(anew);
    }
  };
  number(editedFrom, editedEnd, kinds_.editedValue, kinds_.editedKind, editedKinds,
         part.editedValue, part.editedKind, part.editedKindValue, part.editedKindFirst);
  number(storedFrom, storedEnd, kinds_.storedValue, kinds_.storedKind, storedKinds,
         part.storedValue, part.storedKind, part.storedKindValue, part.storedKindFirst);
  part.countRoles(values.count());
  // Changed elements of values only edited that have nothing in common with any stored element
  // are set aside as one kind (reading_part.h).
  int scalarsOnlyEdited = -1;
  for (std::size_t k = 0; k < part.editedKindValue.size(); ++k) {
    const JsonNode& node = edited_[editedFrom + part.editedKindFirst[k]];
    const auto v = static_cast<std::size_t>(part.editedKindValue[k]);
    if (part.storedTimes[v] != 0 || !kinds_.resemblesNoStored(node)) continue;
    if (scalarsOnlyEdited < 0) scalarsOnlyEdited = static_cast<int>(k);
    part.editedAsideKind[k] = scalarsOnlyEdited;
  }
  for (Renumbering& renumbering : renumbering_)
    renumbering.takeBack();
  // Only an object over an object, or an array over an array, has anything in common.
  const auto holdsContainers = [](const JsonNode& node) {
    return node.isObject() || node.isArray();
  };
  bool editedContainers = false;
  for (const std::size_t first : part.editedKindFirst)
    editedContainers = editedContainers || holdsContainers(edited_[editedFrom + first]);
  bool storedContainers = false;
  for (const std::size_t first : part.storedKindFirst) {
    storedContainers =
        storedContainers ||
        kinds_
            .storedKindIsContainer[static_cast<std::size_t>(kinds_.storedKind[storedFrom + first])];
  }
  part.mayHaveInCommon = editedContainers && storedContainers;
  part.inCommon = [this, editedFrom, storedFrom, &budget](
                      std::size_t i, std::size_t j) -> std::optional<std::int64_t> {
    const JsonNode& edited = edited_[editedFrom + i];
    if (!edited.isObject() && !edited.isArray()) return 0;
    // Shown again: only containers, each pair of values asked once by the search. Comparing two
    // arrays numbers their elements by value, a few words for each, before it counts (taking the
    // rows it counts in itself).
    std::optional<std::int64_t> common;
    const std::size_t at = storedFrom + j;
    HeldBytes held(budget);
    showStoredElements(stored_, &at, 1, budget, [&](std::size_t, JsonNode& shown) {
      if (held.take(64 * (edited.elements.size() + shown.elements.size() + 1))) {
        common = resemblance(edited, shown, budget);
      }
      return true;
    });
    return common;
  };
  return part;
}

}  // namespace zanfo::document_editor

/*
 * Settles a stretch in a few passes instead of a search: roles are checked, kept elements get a
 * partner, then both sides are walked together from anchor to anchor. Partners put before a later
 * check fails stay in `partners` when the answer is false.
 */
#include "screens/document_editor/array_reading/gap_reading.h"

#include <map>
#include <vector>

#include "screens/document_editor/array_reading/unique_anchors.h"

namespace zanfo::document_editor {

bool readGapByGap(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                  ArrayPartners& partners) {
  const auto keptAnywhere = [&](Role role, int value) {
    return role == Role::kKept && part.storedAlike[static_cast<std::size_t>(value)];
  };
  for (std::size_t j = 0; j < part.storedCount(); ++j) {
    const Role role = part.storedRole[j];
    if (role != Role::kUnmatched && !keptAnywhere(role, part.storedValue[j])) return false;
  }
  // Walked from the end so that the lowest place is written last and stays: a value at stored
  // places 2 and 5 maps to 2. Edited elements of that value all share this one partner.
  std::map<int, std::size_t> firstStored;
  for (std::size_t j = part.storedCount(); j-- > 0;)
    firstStored[part.storedValue[j]] = storedFrom + j;
  for (std::size_t i = 0; i < part.editedCount(); ++i) {
    const Role role = part.editedRole[i];
    if (role == Role::kUnmatched) continue;
    if (!keptAnywhere(role, part.editedValue[i])) return false;
    partners.keep(editedFrom + i, firstStored[part.editedValue[i]]);
  }
  auto anchors =
      uniqueAnchors(part.editedValue, part.storedValue, static_cast<int>(part.valueCount()));
  // A closing pair past both ends, so the gap after the last anchor is read by the same loop.
  anchors.emplace_back(part.editedCount(), part.storedCount());
  std::size_t i = 0;
  std::size_t j = 0;
  for (const auto& [editedAnchor, storedAnchor] : anchors) {
    std::vector<std::size_t> changed;
    std::vector<std::size_t> leftOvers;
    for (; i < editedAnchor; ++i) {
      if (part.editedRole[i] == Role::kUnmatched) changed.push_back(editedFrom + i);
    }
    for (; j < storedAnchor; ++j) {
      if (part.storedRole[j] == Role::kUnmatched) leftOvers.push_back(storedFrom + j);
    }
    // Pairing by position needs equal counts: two changed elements against one left-over end the
    // reading.
    if (changed.size() != leftOvers.size()) return false;
    for (std::size_t k = 0; k < changed.size(); ++k)
      partners.fix(changed[k], Partner{Partner::Kind::kReplaced, leftOvers[k]});
    i = editedAnchor + 1;
    j = storedAnchor + 1;
  }
  return true;
}

}  // namespace zanfo::document_editor

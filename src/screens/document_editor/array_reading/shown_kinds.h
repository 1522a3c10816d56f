#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {

// The elements of an edited array and of the stored one it was shown from, between the equal
// ends the reading keeps first (`front` elements at the start, `back` at the end of each), each
// by its kind and its value. A kind is what makes elements interchangeable: edited elements typed
// alike to the letter, stored ones alike in bytes; a value is what an element shows, alike values
// alike. Each kind is shown and compared once, so copies of a value cost a hash each.
class ShownKinds {
 public:
  ShownKinds(const std::vector<platform::JsonNode>& edited, const StoredMembers& stored,
             std::size_t front, std::size_t back);

  // Whether each element of the equal ends stands apart from the other elements of its value:
  // the value's stored elements are alike in bytes and no more edited elements show it than
  // stored ones (none of them is changed, so nothing could tell an end's element from another).
  bool endsStandApart();

  // The stretch edited[editedFrom, editedEnd) over stored[storedFrom, storedEnd) as the search
  // reads it, its values and kinds numbered anew from 0; what its elements have in common is
  // counted within `budget`.
  ReadingPart partOf(std::size_t editedFrom, std::size_t editedEnd, std::size_t storedFrom,
                     std::size_t storedEnd, ReadingBudget& budget) const;

  // By element, -1 in the equal ends.
  std::vector<int> editedValue;
  std::vector<int> storedValue;
  std::vector<int> editedKind;
  std::vector<int> storedKind;
  // By stored kind: its first element as the editor showed it.
  std::vector<platform::JsonNode> storedKindShown;
  // By value: whether its stored elements are alike in bytes.
  std::vector<bool> storedAlike;
  // Elements kept in every reading: the equal ends, and for each value the fewer of its counts.
  std::size_t keptInAll = 0;

 private:
  const std::vector<platform::JsonNode>& edited_;
  const StoredMembers& stored_;
  std::size_t front_;
  std::size_t back_;
  // By value: how often it stands on each side, its first edited element and first shown stored
  // kind, and the first stored kind's bytes.
  std::vector<std::size_t> editedTimes_;
  std::vector<std::size_t> storedTimes_;
  std::vector<const platform::JsonNode*> firstEdited_;
  std::vector<const platform::JsonNode*> firstShown_;
  std::vector<std::string> storedKindBytes_;
  std::vector<const std::string*> firstBytes_;
};

// A stored element's type and value bytes (built_against.h), "" where it cannot be read.
std::string storedElementBytes(const StoredMembers& stored, std::size_t j);

}  // namespace zanfo::document_editor

#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json_tree.h"
#include "screens/document_editor/array_reading/reading_budget.h"
#include "screens/document_editor/array_reading/reading_part.h"
#include "screens/document_editor/array_reading/value_classes.h"
#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {

// Gives each stored element it shows (its index among those asked, and its value as the editor
// shows it, to move from), answering false to stop.
using ShownElement = std::function<bool(std::size_t k, platform::JsonNode& shown)>;

// The stored elements at[0, count) as the editor shows them, written and read back together, each
// given to `shown` in turn: every byte they take while they are shown is taken from `budget`
// first (the JSON text given the room its bound from the BSON says, the tree read from it bounded
// by its values and characters) and given back after. False where the budget has no room. An element that does
// not show with the others is shown alone, and as an empty object where it cannot be written.
bool showStoredElements(const StoredMembers& stored, const std::size_t* at, std::size_t count,
                        ReadingBudget& budget, const ShownElement& shown);

// The elements of an edited array and of the stored one it was shown from, between the equal
// ends the reading keeps first (`front` elements at the start, `back` at the end of each), each
// by its kind and its value. A kind is what makes elements interchangeable: edited elements typed
// alike to the letter, stored ones alike in bytes; a value is what an element shows, alike values
// alike. Each kind is shown and compared once, so copies of a value cost a hash each.
class ShownKinds {
 public:
  ShownKinds(const std::vector<platform::JsonNode>& edited, const StoredMembers& stored,
             std::size_t front, std::size_t back, ReadingBudget& budget);

  // False where the budget had no room for what it holds: then it holds nothing to read.
  bool ready() const { return ready_; }

  // Whether each element of the equal ends stands apart from the other elements of its value:
  // the value's stored elements are alike in bytes and no more edited elements show it than
  // stored ones (none of them is changed, so nothing could tell an end's element from another).
  bool endsStandApart();

  std::size_t editedKindCount() const { return editedKindFirst_.size(); }
  std::size_t storedKindCount() const { return storedKindFirst_.size(); }
  // Whether an edited element has nothing in common with any stored object or array: none of
  // its members (by name and value) or elements (by value) stands in one.
  bool resemblesNoStored(const platform::JsonNode& edited) const;

  // By element, -1 in the equal ends.
  std::vector<int> editedValue;
  std::vector<int> storedValue;
  std::vector<int> editedKind;
  std::vector<int> storedKind;
  // By stored kind: whether the editor shows it as an object or an array.
  std::vector<bool> storedKindIsContainer;
  // By value: whether its stored elements are alike in bytes, and how often it stands on each
  // side between the equal ends.
  std::vector<bool> storedAlike;
  std::vector<std::size_t> editedTimes;
  std::vector<std::size_t> storedTimes;
  // Elements kept in every reading: the equal ends, and for each value the fewer of its counts.
  std::size_t keptInAll = 0;

 private:
  // Each element by its kind, each kind by its value, and each value's counts; false past the
  // budget.
  bool numberKinds();
  bool numberValues();
  void countValues();
  bool notePartsOf(const platform::JsonNode& shown);

  const std::vector<platform::JsonNode>& edited_;
  const StoredMembers& stored_;
  std::size_t front_;
  std::size_t back_;
  HeldBytes held_;  // what it holds by element, the stored values kept shown and their parts
  bool ready_ = false;
  // By kind: its first element; by edited kind, then by stored kind: its value.
  std::vector<std::size_t> editedKindFirst_;
  std::vector<std::size_t> storedKindFirst_;
  std::vector<int> kindValue_;
  // Values, each shown by an edited element where one shows it, else by the first stored element
  // that does, kept shown (one element each).
  ValueNumbers values_;
  std::deque<platform::JsonNode> storedOnly_;
  // By value: its first stored element.
  std::vector<std::size_t> firstStored_;
  // The parts of every stored object or array (members by name and value, elements by value),
  // hashed and sorted: an edited container none of whose parts is among them has nothing in
  // common with any stored element.
  std::vector<std::uint64_t> storedParts_;
};

}  // namespace zanfo::document_editor

#pragma once

// One edited array against the stored array a save pairs its elements with: which elements show
// a stored value, which were left as shown, which the pairing cannot but pair with their own
// stored element, and how far apart the two arrays are.

#include <cstddef>
#include <vector>

#include "platform/json_tree.h"
#include "save_edited_tree.h"
#include "save_stored_tree.h"

namespace zanfo::fuzzing {

struct ArrayView {
  // Stored values that show alike share a class; each stored element's, and for each edited
  // element the class of the stored values it shows, or -1.
  std::vector<int> storedClass;
  std::vector<int> editedClass;
  // Left as shown, from this very array.
  std::vector<bool> kept;
  // Its own stored element in this array, if it has one here.
  std::vector<const StoredNode*> origin;
  // For each class, how many of its stored elements no kept element stands for.
  std::vector<std::size_t> spare;
  // Changed or typed in place, among elements left as shown that no edit moved: its pair can only
  // be its own stored element.
  std::vector<bool> pinned;
  // Elements inserted plus removed when those left as shown keep the longest run in their order:
  // no smaller than what a diff of the two arrays counts.
  std::size_t differences = 0;
};

// `stored` is null when the edited array stands over no stored array.
ArrayView viewOf(const platform::JsonNode& edited, const Provenance& made,
                 const StoredNode* stored);

// Whether an edited object or array shares anything with a stored value: a member of the same
// name and shown value, or an element that shows the same.
bool resembles(const platform::JsonNode& edited, const StoredNode& stored);

// Whether the save reads an edited value as a whole (a number, a string, a typed value such as
// {"$date": ...}) rather than member by member.
bool isScalarValue(const platform::JsonNode& edited);

}  // namespace zanfo::fuzzing

#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/json_tree.h"
#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {

// The stored element that one edited element of an array stands for.
struct ElementPair {
  static constexpr std::size_t kNew = std::numeric_limits<std::size_t>::max();
  std::size_t stored = kNew;  // its index among the stored elements, or kNew
  bool shown = false;         // known to be that stored element exactly as the editor showed it
};

// Pairs the elements of an edited array with those of the stored array it was shown from, so
// that elements which were removed, inserted, swapped or moved take no other element's type or
// bytes. Values compare as the editor showed the stored ones (see showsStoredValue):
//
// 1. the longest common run of equal values, as a diff finds it, after trimming the equal
//    elements at both ends (so that one edit in a long array costs a linear pass);
// 2. then, among the elements left over, each edited element with a stored one of equal value,
//    in order (an element moved out of the common run);
// 3. then the left-over elements that stand between the same two elements of the common run, in
//    order: an element the user changed in place.
//
// The rest are new. Step 1 is bounded: past a bound of differences it pairs nothing, and steps 2
// and 3 pair the whole middle as one stretch. Equal stored values that differ in bytes (a NaN and
// a -NaN) show the same, so which of them an edited one takes is not defined.
std::vector<ElementPair> pairElements(const std::vector<platform::JsonNode>& edited,
                                      const StoredMembers& stored);

}  // namespace zanfo::document_editor

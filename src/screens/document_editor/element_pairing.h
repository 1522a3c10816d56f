#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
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

struct ElementPairing {
  std::vector<ElementPair> pairs;  // one for each edited element
  // Empty, or why the edited elements cannot be paired, in words that follow the array's name;
  // `pairs` are then not given.
  std::string refusal;
};

// What the edited element at index `edited` would be stored as when it stands for the stored
// element at index `stored` (kNew: for none): its bytes, empty when it would be refused there, or
// none when it was not tried (trying has a bound), which is taken as a choice that differs.
using StoredAs = std::function<std::optional<std::string>(std::size_t edited, std::size_t stored)>;

// The refusals of pairElements.
inline constexpr char kTooManyChangesToPair[] =
    "too many changes in one array to tell which elements moved; save it in smaller steps";
inline constexpr char kChangesCannotBePaired[] =
    "its changed elements stand beside inserted, removed or moved ones, and which stored ones "
    "they replace cannot be told; save the changes in a separate step";
inline constexpr char kAlikeElementsMoved[] =
    "elements that show alike but are stored differently moved, and which is which cannot be "
    "told";

// Pairs the elements of an edited array with those of the stored array it was shown from, so
// that elements which were removed, inserted, swapped or moved take no other element's type or
// bytes. Values compare as the editor showed the stored ones (see showsStoredValue):
//
// 1. the equal elements at both ends, then the common run of equal values as a diff finds it
//    (element_alignment.h), which leaves gaps of elements between its elements;
// 2. each edited element left over with a stored one of equal value (an element moved out of the
//    common run);
// 3. each changed object or array with the left-over stored one it most resembles
//    (element_resemblance.h), looked for in its own gap first, then among all left-overs;
// 4. the elements left over in one gap, in order: elements changed in place. The rest are new.
//
// Where the pairing cannot tell which stored element an edited one stands for and the choices
// would store different bytes, it refuses rather than guess (`storedAs` says what each choice
// stores). That is where:
// - stored elements that show alike and differ in bytes (a NaN and a -NaN) moved
//   (kAlikeElementsMoved);
// - more edited elements show a value than stored ones, and which were changed is not known;
// - a changed object or array resembles two stored ones alike, outside a gap of known order;
// - a gap holds more or fewer edited left-overs than stored ones, so that which place a changed
//   one took is not known (kChangesCannotBePaired);
// - past the search's bound, a gap whose order could not be searched, or whose left-overs do not
//   match in number (elements moved in or out of it, which the search did not follow), holds
//   changed elements (kTooManyChangesToPair): their places are then those of all such gaps.
ElementPairing pairElements(const std::vector<platform::JsonNode>& edited,
                            const StoredMembers& stored, const StoredAs& storedAs);

}  // namespace zanfo::document_editor

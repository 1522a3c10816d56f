#pragma once

// One edited array against the stored array a save pairs its elements with: which elements show
// a stored value, which were left as shown, which the pairing cannot but pair with their own
// stored element, and how far apart the two arrays are.

#include <bson/bson.h>

#include <cstddef>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/json_tree.h"
#include "save_edited_tree.h"
#include "save_numbers.h"
#include "save_stored_tree.h"

namespace zanfo::fuzzing {

// Arrays of up to this many elements a side are read by the reference, however they changed.
inline constexpr std::size_t kReferenceSide = 7;
// Longer arrays are read exactly while this many of their elements, at most, stand outside the
// longest in-order run; past it the save may refuse them (kBoundWords) or read them in parts.
inline constexpr std::size_t kExactDifferences = 16;

// Numbers shown values of one array's elements: alike ones (sameShown) share a number.
class ShownClasses {
 public:
  // The number of the value's class; a new one when `add`, else -1 for a value not seen.
  int classOf(const platform::JsonNode& value, bool add);
  int count() const { return count_; }

 private:
  std::unordered_map<std::size_t, std::vector<std::pair<const platform::JsonNode*, int>>> buckets_;
  int count_ = 0;
};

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
  // For each class, how many edited elements show it and how many stored elements it holds.
  std::vector<std::size_t> editedTimes;
  std::vector<std::size_t> storedTimes;
  // Changed or typed in place, among elements left as shown that no edit moved: its pair can only
  // be its own stored element.
  std::vector<bool> pinned;
  // Elements inserted plus removed when those left as shown keep the longest run in their order:
  // no smaller than what a diff of the two arrays counts.
  std::size_t differences = 0;
  // The stored elements no kept one stands for, and one of each type among them (by type).
  std::vector<const StoredNode*> spareElements;
  std::vector<const StoredNode*> spareOfEachType;
  // Whether a changed element may be new: more are changed than left over, none is kept, or the
  // array is past the exact reading and read in parts.
  bool mayAdd = false;
  // The numeric type of every stored element, if they share one: a new number's place.
  NumberPlace sharedPlace = NumberPlace::kNone;
};

// `made` null reads every element as typed; `stored` is null when the edited array stands over
// no stored array.
ArrayView viewOf(const platform::JsonNode& edited, const Provenance* made,
                 const StoredNode* stored);

// The stored elements of a view's array that a changed element may stand for, in the order they
// are tried: its own (if it has one), none (a new element, where one may be), then `others`.
// Held, not listed: thousands of changed elements may each stand for thousands of stored ones.
struct Candidates {
  const StoredNode* own = nullptr;
  bool mayBeNew = false;
  std::span<const StoredNode* const> others;

  std::size_t size() const { return (own != nullptr ? 1 : 0) + (mayBeNew ? 1 : 0) + others.size(); }
  // Calls `stop` on each in turn (null for none) until it answers true; whether one did.
  template <typename Stop>
  bool anyOf(Stop stop) const {
    if (own != nullptr && stop(own)) return true;
    if (mayBeNew && stop(static_cast<const StoredNode*>(nullptr))) return true;
    for (const StoredNode* other : others) {
      if (stop(other)) return true;
    }
    return false;
  }
};

// What the view's changed element `i` may stand for: a pinned one its own alone, a scalar one
// also a stored element of each spare type, another one every spare stored element.
Candidates candidatesOf(const ArrayView& view, std::size_t i, const platform::JsonNode& element);

// The classes of shown values of an edited array's elements and of a stored array's, and how
// often each stands on each side.
struct ClassCounts {
  std::vector<int> storedClass;
  std::vector<int> editedClass;  // -1: a value no stored element shows
  std::vector<std::size_t> storedTimes;
  std::vector<std::size_t> editedTimes;
};
ClassCounts classCountsOf(const platform::JsonNode& edited, const StoredNode& stored);

// How many elements of the two arrays stand outside their longest in-order run, where an edited
// element runs with a stored one that it shows, or that may be left over when it may be changed;
// `cap` + 1 when more than `cap`.
std::size_t differencesOf(const platform::JsonNode& edited, const StoredNode& stored,
                          std::size_t cap);

// A stored array's elements numbered by shape (types and names all through, and whether each
// embedded document looks like a typed value): what a scalar typed over a stored element, or a
// refusal of a value typed over it, can depend on (where a typed value shows a stored one it keeps
// its bytes). Thousands of changed elements may each stand for any of thousands of stored ones,
// and only one of each shape need be typed against.
class ArrayShapes {
 public:
  explicit ArrayShapes(const StoredNode& array);

  // The number of an element's shape; count() for none (a new element).
  std::size_t of(const StoredNode* element) const {
    return element != nullptr ? shapeOf_[element->place] : count_;
  }
  std::size_t count() const { return count_; }

  // Of these elements of the array, the first of each shape, in their order.
  std::span<const StoredNode* const> firstOfEach(std::span<const StoredNode* const> elements);

 private:
  std::vector<std::size_t> shapeOf_;
  std::size_t count_ = 0;
  // By the list they were asked of (a view's lists live as long as it does).
  std::map<const StoredNode* const*, std::vector<const StoredNode*>> firsts_;
};

// The numeric type every element of a stored array has, if they share one.
NumberPlace sharedNumberPlace(const StoredNode& array);

// The length of the longest rising run of `places`.
std::size_t longestRise(const std::vector<std::size_t>& places);

// Whether an edited object or array shares anything with a stored value: a member of the same
// name and shown value, or an element that shows the same.
bool resembles(const platform::JsonNode& edited, const StoredNode& stored);

// Whether the save reads an edited value as a whole (a number, a string, a typed value such as
// {"$date": ...}) rather than member by member.
bool isScalarValue(const platform::JsonNode& edited);

}  // namespace zanfo::fuzzing

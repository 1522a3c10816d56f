#include "save_array_view.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/extended_json_types.h"
#include "save_shown.h"

namespace zanfo::fuzzing {
namespace {

using platform::JsonNode;

// Classes of shown values by hash, then by sameShown within a hash.
class ShownClasses {
 public:
  int classOf(const JsonNode& value, bool add) {
    std::vector<std::pair<const JsonNode*, int>>& bucket = buckets_[shownHash(value)];
    for (const auto& [known, number] : bucket) {
      if (sameShown(*known, value)) return number;
    }
    if (!add) return -1;
    bucket.emplace_back(&value, count_);
    return count_++;
  }
  int count() const { return count_; }

 private:
  std::unordered_map<std::size_t, std::vector<std::pair<const JsonNode*, int>>> buckets_;
  int count_ = 0;
};

// The length of the longest increasing subsequence of `places`.
std::size_t longestIncreasing(const std::vector<std::size_t>& places) {
  std::vector<std::size_t> tails;
  for (const std::size_t place : places) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), place);
    if (at == tails.end()) {
      tails.push_back(place);
    } else {
      *at = place;
    }
  }
  return tails.size();
}

}  // namespace

bool isScalarValue(const JsonNode& edited) {
  return !edited.isArray() && (!edited.isObject() || (platform::namesBsonType(edited) &&
                                                      !platform::isCodeWithScope(edited)));
}

bool resembles(const JsonNode& edited, const StoredNode& stored) {
  const JsonNode& shown = *stored.shown;
  if (edited.isObject() && shown.isObject()) {
    for (const platform::JsonMember& member : edited.members) {
      for (const platform::JsonMember& storedMember : shown.members) {
        if (member.name == storedMember.name && sameShown(member.value, storedMember.value)) {
          return true;
        }
      }
    }
    return false;
  }
  if (edited.isArray() && shown.isArray()) {
    std::unordered_set<std::size_t> hashes;
    for (const JsonNode& element : shown.elements)
      hashes.insert(shownHash(element));
    for (const JsonNode& element : edited.elements) {
      if (!hashes.contains(shownHash(element))) continue;
      for (const JsonNode& storedElement : shown.elements) {
        if (sameShown(element, storedElement)) return true;
      }
    }
  }
  return false;
}

ArrayView viewOf(const JsonNode& edited, const Provenance& made, const StoredNode* stored) {
  ArrayView view;
  const std::size_t n = edited.elements.size();
  const std::size_t m =
      stored != nullptr && stored->type == BSON_TYPE_ARRAY ? stored->children.size() : 0;
  ShownClasses classes;
  for (std::size_t j = 0; j < m; ++j)
    view.storedClass.push_back(classes.classOf(*stored->children[j].shown, true));
  view.spare.assign(static_cast<std::size_t>(classes.count()), 0);
  for (const int number : view.storedClass)
    ++view.spare[static_cast<std::size_t>(number)];
  std::vector<std::size_t> keptPlaces;
  for (std::size_t i = 0; i < n; ++i) {
    const Provenance& element = made.children[i];
    const StoredNode* own = m > 0 && element.origin != nullptr && element.origin->parent == stored
                                ? element.origin
                                : nullptr;
    const bool kept = own != nullptr && element.made == Made::kKept;
    view.editedClass.push_back(classes.classOf(edited.elements[i], false));
    view.origin.push_back(own);
    view.kept.push_back(kept);
    if (kept) {
      --view.spare[static_cast<std::size_t>(view.storedClass[own->place])];
      keptPlaces.push_back(own->place);
    }
  }
  view.differences = n + m - 2 * longestIncreasing(keptPlaces);

  // Every element at its own place, and no changed one that shows, or stands over, a value that
  // another element shows: then any common run the pairing finds is the kept elements at their
  // places, and an element changed between two kept ones can only pair with its own.
  bool inPlace = n == m;
  for (std::size_t i = 0; i < n && inPlace; ++i) {
    inPlace = view.origin[i] == &stored->children[i];
    if (!inPlace || view.kept[i]) continue;
    const int underneath = view.storedClass[i];
    inPlace = view.editedClass[i] < 0 &&
              view.spare[static_cast<std::size_t>(underneath)] ==
                  static_cast<std::size_t>(
                      std::count(view.storedClass.begin(), view.storedClass.end(), underneath));
  }
  view.pinned.assign(n, false);
  for (std::size_t i = 0; i < n && inPlace; ++i) {
    if (view.kept[i]) continue;
    const bool alone = (i == 0 || view.kept[i - 1]) && (i + 1 == n || view.kept[i + 1]);
    view.pinned[i] = alone && (isScalarValue(edited.elements[i]) ||
                               resembles(edited.elements[i], *view.origin[i]));
  }
  return view;
}

}  // namespace zanfo::fuzzing

/*
 * Sorts a stored array's elements into classes of alike shown values, then looks the edited
 * elements up in those classes. viewOf adds what provenance tells, which elements were kept and
 * from which place, and from both works out the spares, the pinned elements and the difference
 * count. candidatesOf reads that view for one element, while differencesOf goes by shown values
 * alone. Class tables, views and candidates hold pointers, so the trees and the view must outlive
 * what is built from them.
 */
#include "save_array_view.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/extended_json_types.h"
#include "save_shown.h"

namespace zanfo::fuzzing {

using platform::JsonNode;

// The hash only picks the bucket and sameShown decides, so values with colliding hashes still get
// numbers of their own. The bucket keeps the value's address, so the value must stay in place
// while this object is in use.
int ShownClasses::classOf(const JsonNode& value, bool add) {
  std::vector<std::pair<const JsonNode*, int>>& bucket = buckets_[shownHash(value)];
  for (const auto& [known, number] : bucket) {
    if (sameShown(*known, value)) return number;
  }
  if (!add) return -1;
  bucket.emplace_back(&value, count_);
  return count_++;
}

std::size_t longestRise(const std::vector<std::size_t>& places) {
  // tails[k] is the smallest place that ends a rising run of k + 1 so far. Places 2, 0, 1 give
  // {2}, {0}, {0, 1}, so the answer is 2; an equal place replaces instead of extending.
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

namespace {

// The keys written are those of the children, never the element's own, so its position in the
// array does not set it apart. Two int32 elements of different value share a shape.
void appendShape(std::string& out, const StoredNode& node) {
  out += static_cast<char>(node.type);
  out += node.lookAlike ? 'L' : '-';
  out += std::to_string(node.children.size());
  for (const StoredNode& child : node.children) {
    out += std::to_string(child.key.size());
    out += ':';
    out.append(child.key);
    appendShape(out, child);
  }
}

}  // namespace

ArrayShapes::ArrayShapes(const StoredNode& array) {
  std::unordered_map<std::string, std::size_t> numbers;
  for (const StoredNode& element : array.children) {
    std::string shape;
    appendShape(shape, element);
    // emplace keeps a known shape's number and gives a new shape the map's size before insertion:
    // shapes A, B, A become 0, 1, 0.
    shapeOf_.push_back(numbers.emplace(std::move(shape), numbers.size()).first->second);
  }
  count_ = numbers.size();
}

std::span<const StoredNode* const> ArrayShapes::firstOfEach(
    std::span<const StoredNode* const> elements) {
  // Only the list's address is the key, so a list must neither change nor give its address to
  // another between calls. Map nodes stay put, so spans returned earlier survive later insertions.
  const auto [found, added] = firsts_.try_emplace(elements.data());
  if (added) {
    std::vector<bool> seen(count_, false);
    for (const StoredNode* element : elements) {
      if (seen[of(element)]) continue;
      seen[of(element)] = true;
      found->second.push_back(element);
    }
  }
  return found->second;
}

NumberPlace sharedNumberPlace(const StoredNode& array) {
  if (array.children.empty()) return NumberPlace::kNone;
  const bson_type_t type = array.children.front().type;
  for (const StoredNode& child : array.children) {
    if (child.type != type) return NumberPlace::kNone;
  }
  return numberPlaceOf(type);
}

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
      // The hashes spare the inner loop for elements that match nothing; a hit still needs
      // sameShown, since different values can share a hash.
      if (!hashes.contains(shownHash(element))) continue;
      for (const JsonNode& storedElement : shown.elements) {
        if (sameShown(element, storedElement)) return true;
      }
    }
  }
  return false;
}

ArrayView viewOf(const JsonNode& edited, const Provenance* made, const StoredNode* stored) {
  ArrayView view;
  const std::size_t n = edited.elements.size();
  const std::size_t m =
      stored != nullptr && stored->type == BSON_TYPE_ARRAY ? stored->children.size() : 0;
  ShownClasses classes;
  // Stored elements are numbered before the edited ones are looked up, so each class has a stored
  // element and -1 marks a value none of them shows.
  for (std::size_t j = 0; j < m; ++j)
    view.storedClass.push_back(classes.classOf(*stored->children[j].shown, true));
  view.spare.assign(static_cast<std::size_t>(classes.count()), 0);
  for (const int number : view.storedClass)
    ++view.spare[static_cast<std::size_t>(number)];
  std::vector<std::size_t> keptPlaces;
  for (std::size_t i = 0; i < n; ++i) {
    const Provenance* element = made != nullptr ? &made->children[i] : nullptr;
    const StoredNode* own = m > 0 && element != nullptr && element->origin != nullptr &&
                                    element->origin->parent == stored
                                ? element->origin
                                : nullptr;
    const bool kept = own != nullptr && element->made == Made::kKept;
    view.editedClass.push_back(classes.classOf(edited.elements[i], false));
    view.origin.push_back(own);
    view.kept.push_back(kept);
    if (kept) {
      // The count is unsigned and relies on each stored element being kept at most once; a copy
      // has to arrive as typed.
      --view.spare[static_cast<std::size_t>(view.storedClass[own->place])];
      keptPlaces.push_back(own->place);
    }
  }
  // A moved element costs two, a removal and an insertion: with n = m = 3 and kept places 2, 0, 1
  // the rise is 2, which gives 6 - 4 = 2.
  view.differences = n + m - 2 * longestRise(keptPlaces);
  std::map<bson_type_t, const StoredNode*> spareOfType;
  for (std::size_t j = 0; j < m; ++j) {
    // Spares are counted by class, not by element: of two stored fives with one kept, the count is
    // 1 but both are listed, as either may be the one left over.
    if (view.spare[static_cast<std::size_t>(view.storedClass[j])] == 0) continue;
    view.spareElements.push_back(&stored->children[j]);
    spareOfType.emplace(stored->children[j].type, &stored->children[j]);
  }
  for (const auto& [type, spare] : spareOfType)
    view.spareOfEachType.push_back(spare);
  const std::size_t changed = n - keptPlaces.size();
  // By the rule's counts too: where a value stands more often edited than stored, one of its
  // copies is changed, whichever was typed, and where those outnumber the left-overs, some are
  // new.
  view.editedTimes.assign(view.spare.size(), 0);
  std::size_t changedByCount = 0;
  for (const int number : view.editedClass) {
    if (number < 0) {
      ++changedByCount;
    } else {
      ++view.editedTimes[static_cast<std::size_t>(number)];
    }
  }
  view.storedTimes.assign(view.spare.size(), 0);
  for (const int number : view.storedClass)
    ++view.storedTimes[static_cast<std::size_t>(number)];
  std::size_t leftOverByCount = 0;
  for (std::size_t v = 0; v < view.editedTimes.size(); ++v) {
    const std::size_t asEdited = view.editedTimes[v];
    const std::size_t asStored = view.storedTimes[v];
    // Stored [1, 2] against edited [1, 1]: the class of 1 has one too many and that of 2 one too
    // few, so one is changed and one left over.
    if (asEdited > asStored) changedByCount += asEdited - asStored;
    if (asStored > asEdited) leftOverByCount += asStored - asEdited;
  }
  view.mayAdd = changed > view.spareElements.size() || changedByCount > leftOverByCount ||
                (keptPlaces.empty() && n != m) || view.differences > kExactDifferences;
  view.sharedPlace = m > 0 ? sharedNumberPlace(*stored) : NumberPlace::kNone;

  // Every element at its own place, and no changed one that shows, or stands over, a value that
  // another element shows: then any common run the pairing finds is the kept elements at their
  // places, and an element changed between two kept ones can only pair with its own.
  bool inPlace = n == m;
  for (std::size_t i = 0; i < n && inPlace; ++i) {
    inPlace = view.origin[i] == &stored->children[i];
    if (!inPlace || view.kept[i]) continue;
    const int underneath = view.storedClass[i];
    // The value typed must be one that no stored element shows, and the spare count must equal the
    // whole class, so that no kept element shows the value underneath.
    inPlace = view.editedClass[i] < 0 &&
              view.spare[static_cast<std::size_t>(underneath)] ==
                  static_cast<std::size_t>(
                      std::count(view.storedClass.begin(), view.storedClass.end(), underneath));
  }
  view.pinned.assign(n, false);
  for (std::size_t i = 0; i < n && inPlace; ++i) {
    if (view.kept[i]) continue;
    // Both neighbours must be kept or be the array's end. Of two changed elements side by side
    // neither is pinned, since each could pair with the other's stored element.
    const bool alone = (i == 0 || view.kept[i - 1]) && (i + 1 == n || view.kept[i + 1]);
    view.pinned[i] = alone && (isScalarValue(edited.elements[i]) ||
                               resembles(edited.elements[i], *view.origin[i]));
  }
  return view;
}

Candidates candidatesOf(const ArrayView& view, std::size_t i, const JsonNode& element) {
  Candidates candidates;
  candidates.own = view.origin[i];
  if (view.pinned[i]) return candidates;
  // Moves rank before members in common: even an object that resembles its own may be new, or
  // replace another, where that reading has fewer moves.
  candidates.mayBeNew = view.mayAdd;
  // The span points into the view's own vectors, so the view must outlive the result. The
  // element's own stored one may turn up here again and be tried twice.
  candidates.others = isScalarValue(element) ? view.spareOfEachType : view.spareElements;
  return candidates;
}

ClassCounts classCountsOf(const JsonNode& edited, const StoredNode& stored) {
  ClassCounts counts;
  ShownClasses classes;
  for (const StoredNode& child : stored.children)
    counts.storedClass.push_back(classes.classOf(*child.shown, true));
  const auto count = static_cast<std::size_t>(classes.count());
  counts.storedTimes.assign(count, 0);
  counts.editedTimes.assign(count, 0);
  for (const int number : counts.storedClass)
    ++counts.storedTimes[static_cast<std::size_t>(number)];
  for (const JsonNode& element : edited.elements) {
    counts.editedClass.push_back(classes.classOf(element, false));
    const int number = counts.editedClass.back();
    if (number >= 0) ++counts.editedTimes[static_cast<std::size_t>(number)];
  }
  return counts;
}

std::size_t differencesOf(const JsonNode& edited, const StoredNode& stored, std::size_t cap) {
  const std::size_t n = edited.elements.size();
  const std::size_t m = stored.children.size();
  // Each surplus element costs at least one, so this answer is already certain. The check also
  // keeps the final index m + cap - n inside the band.
  if ((n > m ? n - m : m - n) > cap) return cap + 1;
  const ClassCounts counts = classCountsOf(edited, stored);
  const std::vector<int>& storedClass = counts.storedClass;
  const std::vector<int>& editedClass = counts.editedClass;
  const std::vector<std::size_t>& storedCount = counts.storedTimes;
  const std::vector<std::size_t>& editedCount = counts.editedTimes;
  const auto runs = [&](std::size_t i, std::size_t j) {
    const int e = editedClass[i];
    const auto s = static_cast<std::size_t>(storedClass[j]);
    if (e >= 0 && static_cast<std::size_t>(e) == s) return true;
    // An edited value may count as changed if no stored element shows it or it stands too often.
    // Edited [1, 3] against stored [1, 2] runs all through, as 3 is unknown and 2 is left over.
    const bool mayChange = e < 0 || editedCount[static_cast<std::size_t>(e)] >
                                        storedCount[static_cast<std::size_t>(e)];
    return mayChange && editedCount[s] < storedCount[s];
  };
  // Insertions and removals from the first i edited to the first j stored elements, on the band
  // |i - j| <= cap, the only cells within reach; held at cap + 1.
  const std::size_t width = 2 * cap + 1;
  const std::size_t past = cap + 1;
  std::vector<std::size_t> previous(width, past);
  std::vector<std::size_t> current(width, past);
  for (std::size_t j = 0; j <= std::min(m, cap); ++j)
    previous[j + cap] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    std::fill(current.begin(), current.end(), past);
    const std::size_t from = i > cap ? i - cap : 0;
    for (std::size_t j = from; j <= std::min(m, i + cap); ++j) {
      // The band slides with i: previous[band + 1] is cell (i - 1, j), current[band - 1] is (i, j
      // - 1) and previous[band] is (i - 1, j - 1). With cap 1, cell (1, 2) lies at index 2, the
      // last of three.
      const std::size_t band = j + cap - i;
      std::size_t best = past;
      if (band + 1 < width) best = std::min(best, previous[band + 1] + 1);
      if (j > 0 && band > 0) best = std::min(best, current[band - 1] + 1);
      if (j > 0 && runs(i - 1, j - 1)) best = std::min(best, previous[band]);
      current[band] = std::min(best, past);
    }
    std::swap(previous, current);
  }
  return previous[m + cap - n];
}

}  // namespace zanfo::fuzzing

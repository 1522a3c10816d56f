#include "screens/document_editor/element_pairing.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/best_readings.h"
#include "screens/document_editor/built_against.h"
#include "screens/document_editor/element_resemblance.h"
#include "screens/document_editor/reading_part.h"
#include "screens/document_editor/shown_value.h"
#include "screens/document_editor/unique_anchors.h"
#include "screens/document_editor/value_classes.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// The most outcomes one edited element may have over the readings before a search tells the
// best ones.
constexpr std::size_t kMostFixedKeys = 8;

// The stored elements at `at` as the editor shows them, in that order: written and read back
// together, which costs far less than one by one when they are many.
std::vector<JsonNode> shownElements(const StoredMembers& stored,
                                    const std::vector<std::size_t>& at) {
  std::vector<JsonNode> shown(at.size());
  platform::BsonDocument together(bson_new());
  bool copied = true;
  for (std::size_t k = 0; k < at.size() && copied; ++k) {
    bson_iter_t element;
    copied = stored.at(at[k], element) && platform::appendExactly(*together.get(), "v", element);
  }
  std::string written;
  if (copied && platform::appendRelaxedJson(written, *together.get())) {
    platform::JsonTreeReading read = platform::readJsonTree(written);
    if (read.value && read.value->members.size() == at.size()) {
      for (std::size_t k = 0; k < at.size(); ++k)
        shown[k] = std::move(read.value->members[k].value);
      return shown;
    }
  }
  for (std::size_t k = 0; k < at.size(); ++k) {
    bson_iter_t element;
    if (stored.at(at[k], element)) shown[k] = shownJsonOf(element);
  }
  return shown;
}

// Whether two edited values were typed alike, to the letter: then each is stored as the other
// would be wherever it stands.
bool typedAlike(const JsonNode& a, const JsonNode& b) {
  if (a.kind != b.kind || a.text != b.text || a.elements.size() != b.elements.size() ||
      a.members.size() != b.members.size()) {
    return false;
  }
  for (std::size_t k = 0; k < a.elements.size(); ++k) {
    if (!typedAlike(a.elements[k], b.elements[k])) return false;
  }
  for (std::size_t k = 0; k < a.members.size(); ++k) {
    if (a.members[k].name != b.members[k].name ||
        !typedAlike(a.members[k].value, b.members[k].value)) {
      return false;
    }
  }
  return true;
}

// A hash that agrees with typedAlike.
std::size_t typedHashOf(const JsonNode& node) {
  std::size_t hash = static_cast<std::size_t>(node.kind);
  mixHash(hash, std::hash<std::string>{}(node.text));
  for (const JsonNode& element : node.elements)
    mixHash(hash, typedHashOf(element));
  for (const platform::JsonMember& member : node.members) {
    mixHash(hash, std::hash<std::string>{}(member.name));
    mixHash(hash, typedHashOf(member.value));
  }
  return hash;
}

class ArrayReading {
 public:
  ArrayReading(const std::vector<JsonNode>& edited, const StoredMembers& stored,
               const ElementTrials& trials)
      : edited_(edited),
        stored_(stored),
        trials_(trials),
        n_(edited.size()),
        m_(stored.size()),
        one_(n_),
        options_(n_) {}

  ElementPairing read() {
    auto [front, back] = equalEnds();
    if (!showValues(front, back)) {
      front = 0;
      back = 0;
      showValues(0, 0);
    }
    for (std::size_t k = 0; k < front; ++k)
      keep(k, k);
    for (std::size_t k = 0; k < back; ++k)
      keep(n_ - 1 - k, m_ - 1 - k);
    if (!readStretch(front, n_ - back, front, m_ - back)) {
      return ElementPairing{{}, kTooManyChangesToPair};
    }
    return compareWhatTheyStore();
  }

 private:
  // Equal ends: elements at both ends left as shown, which stand for each other in some best
  // reading wherever nothing could tell the elements of their value apart (see showValues).
  std::pair<std::size_t, std::size_t> equalEnds() const {
    const auto shows = [&](std::size_t i, std::size_t j) {
      bson_iter_t element;
      return stored_.at(j, element) && showsStoredValue(edited_[i], element);
    };
    std::size_t front = 0;
    while (front < n_ && front < m_ && shows(front, front))
      ++front;
    std::size_t back = 0;
    while (front + back < n_ && front + back < m_ && shows(n_ - 1 - back, m_ - 1 - back))
      ++back;
    return {front, back};
  }

  // Values shown: each element between the equal ends by its kind (edited elements typed alike
  // to the letter, stored ones alike in bytes) and the number of its shown value, alike values
  // alike; for each value how often it stands on each side and whether its stored elements are
  // alike in bytes. Each kind is shown and compared once, so copies of a value cost a hash
  // each. False where an element of an equal end could be told from another of its value
  // between them: the ends are then read with the rest.
  bool showValues(std::size_t front, std::size_t back) {
    editedKind_.assign(n_, -1);
    storedKind_.assign(m_, -1);
    editedKindFirst_.clear();
    std::vector<std::size_t> storedKindFirst;
    std::vector<std::string> storedKindBytes;
    std::unordered_map<std::size_t, std::vector<int>> editedKindsByHash;
    for (std::size_t i = front; i < n_ - back; ++i) {
      std::vector<int>& kinds = editedKindsByHash[typedHashOf(edited_[i])];
      for (const int kind : kinds) {
        if (typedAlike(edited_[i], edited_[editedKindFirst_[static_cast<std::size_t>(kind)]])) {
          editedKind_[i] = kind;
          break;
        }
      }
      if (editedKind_[i] < 0) {
        editedKind_[i] = static_cast<int>(editedKindFirst_.size());
        kinds.push_back(editedKind_[i]);
        editedKindFirst_.push_back(i);
      }
    }
    std::unordered_map<std::string, int> storedKindByBytes;
    for (std::size_t j = front; j < m_ - back; ++j) {
      const auto [kind, added] =
          storedKindByBytes.try_emplace(storedBytes(j), static_cast<int>(storedKindFirst.size()));
      if (added) {
        storedKindFirst.push_back(j);
        storedKindBytes.push_back(kind->first);
      }
      storedKind_[j] = kind->second;
    }
    storedKindShown_ = shownElements(stored_, storedKindFirst);
    std::vector<const JsonNode*> values;
    values.reserve(editedKindFirst_.size() + storedKindShown_.size());
    for (const std::size_t i : editedKindFirst_)
      values.push_back(&edited_[i]);
    for (const JsonNode& shown : storedKindShown_)
      values.push_back(&shown);
    const ValueClasses classes = classesOf(values);
    const auto editedKinds = static_cast<std::ptrdiff_t>(editedKindFirst_.size());
    const std::vector<int> editedKindValue(classes.of.begin(), classes.of.begin() + editedKinds);
    const std::vector<int> storedKindValue(classes.of.begin() + editedKinds, classes.of.end());
    const auto count = static_cast<std::size_t>(classes.count);
    std::vector<std::size_t> editedTimes(count, 0);
    std::vector<std::size_t> storedTimes(count, 0);
    std::vector<const JsonNode*> firstEdited(count, nullptr);
    std::vector<const JsonNode*> firstShown(count, nullptr);
    std::vector<const std::string*> firstBytes(count, nullptr);
    storedAlike_.assign(count, true);
    editedValue_.assign(n_, -1);
    storedValue_.assign(m_, -1);
    for (std::size_t i = front; i < n_ - back; ++i) {
      const int v = editedKindValue[static_cast<std::size_t>(editedKind_[i])];
      editedValue_[i] = v;
      ++editedTimes[static_cast<std::size_t>(v)];
    }
    for (std::size_t k = 0; k < editedKindFirst_.size(); ++k) {
      const auto v = static_cast<std::size_t>(editedKindValue[k]);
      if (firstEdited[v] == nullptr) firstEdited[v] = &edited_[editedKindFirst_[k]];
    }
    for (std::size_t j = front; j < m_ - back; ++j) {
      const int v = storedKindValue[static_cast<std::size_t>(storedKind_[j])];
      storedValue_[j] = v;
      ++storedTimes[static_cast<std::size_t>(v)];
    }
    for (std::size_t k = 0; k < storedKindFirst.size(); ++k) {
      const auto v = static_cast<std::size_t>(storedKindValue[k]);
      if (firstShown[v] == nullptr) {
        firstShown[v] = &storedKindShown_[k];
        firstBytes[v] = &storedKindBytes[k];
      } else {
        storedAlike_[v] = false;  // two kinds of one value: alike in shown value, not in bytes
      }
    }
    const auto seeBytes = [&](std::size_t v, const std::string& bytes) {
      if (firstBytes[v] != nullptr && bytes != *firstBytes[v]) storedAlike_[v] = false;
    };
    keptInAll_ = front + back;
    for (std::size_t v = 0; v < count; ++v)
      keptInAll_ += std::min(editedTimes[v], storedTimes[v]);
    if (front + back == 0) return true;

    // An element of an equal end shows what its edited element is: where that value also
    // stands between the ends, its stored elements must be alike in bytes, and none of its
    // edited elements changed, for the ends to stand apart.
    std::unordered_map<std::size_t, std::vector<std::size_t>> valueByHash;
    for (std::size_t v = 0; v < count; ++v) {
      valueByHash[hashOf(firstEdited[v] != nullptr ? *firstEdited[v] : *firstShown[v])].push_back(
          v);
    }
    const auto endStandsApart = [&](std::size_t i, std::size_t j) {
      const auto found = valueByHash.find(hashOf(edited_[i]));
      if (found == valueByHash.end()) return true;
      for (const std::size_t v : found->second) {
        if (!sameJson(edited_[i], firstEdited[v] != nullptr ? *firstEdited[v] : *firstShown[v])) {
          continue;
        }
        // Where edited elements of the value outnumber stored ones, one of them is changed, and
        // which one it is tells the bytes at its place: the end is not apart.
        seeBytes(v, storedBytes(j));
        return storedAlike_[v] && editedTimes[v] <= storedTimes[v];
      }
      return true;
    };
    for (std::size_t k = 0; k < front; ++k) {
      if (!endStandsApart(k, k)) return false;
    }
    for (std::size_t k = 0; k < back; ++k) {
      if (!endStandsApart(n_ - 1 - k, m_ - 1 - k)) return false;
    }
    return true;
  }

  void keep(std::size_t i, std::size_t j) {
    one_[i] = Partner{Partner::Kind::kKept, j};
    options_[i] = {one_[i]};
  }

  // Reads edited[editedFrom, editedEnd) against stored[storedFrom, storedEnd); false past the
  // bound where what the elements store could differ.
  bool readStretch(std::size_t editedFrom, std::size_t editedEnd, std::size_t storedFrom,
                   std::size_t storedEnd) {
    if (editedFrom == editedEnd && storedFrom == storedEnd) return true;
    const ReadingPart part = partOf(editedFrom, editedEnd, storedFrom, storedEnd);
    if (outcomesFixed(part, editedFrom, storedFrom)) return true;
    const BestReadings best = readBest(part);
    if (best.pastTheBound) return readGapByGap(part, editedFrom, storedFrom);
    for (std::size_t i = 0; i < part.editedCount(); ++i) {
      one_[editedFrom + i] = inWhole(best.one[i], storedFrom);
      for (const Partner& partner : best.options[i])
        options_[editedFrom + i].push_back(inWhole(partner, storedFrom));
    }
    return true;
  }

  // Past the bound: elements that show a value whose stored elements are alike in bytes are kept
  // wherever they stand, and between anchors (values that stand once on each side, in the order
  // both keep) each gap's changed elements replace its left-overs in order. Where a gap holds
  // more or fewer changed elements than left-overs, or an element's value stands on both sides
  // but not as often, which stored element it stands for is not known: false.
  bool readGapByGap(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom) {
    const auto keptAnywhere = [&](Role role, int value) {
      return role == Role::kKept && part.storedAlike[static_cast<std::size_t>(value)];
    };
    for (std::size_t j = 0; j < part.storedCount(); ++j) {
      const Role role = part.storedRole[j];
      if (role != Role::kUnmatched && !keptAnywhere(role, part.storedValue[j])) return false;
    }
    std::map<int, std::size_t> firstStored;
    for (std::size_t j = part.storedCount(); j-- > 0;)
      firstStored[part.storedValue[j]] = storedFrom + j;
    for (std::size_t i = 0; i < part.editedCount(); ++i) {
      const Role role = part.editedRole[i];
      if (role == Role::kUnmatched) continue;
      if (!keptAnywhere(role, part.editedValue[i])) return false;
      keep(editedFrom + i, firstStored[part.editedValue[i]]);
    }
    auto anchors =
        uniqueAnchors(part.editedValue, part.storedValue, static_cast<int>(part.valueCount()));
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
      if (changed.size() != leftOvers.size()) return false;
      for (std::size_t k = 0; k < changed.size(); ++k) {
        one_[changed[k]] = Partner{Partner::Kind::kReplaced, leftOvers[k]};
        options_[changed[k]] = {one_[changed[k]]};
      }
      i = editedAnchor + 1;
      j = storedAnchor + 1;
    }
    return true;
  }

  static Partner inWhole(Partner partner, std::size_t storedFrom) {
    if (partner.kind != Partner::Kind::kNew) partner.stored += storedFrom;
    return partner;
  }

  // The stretch as the search reads it, its values and kinds numbered anew from 0.
  ReadingPart partOf(std::size_t editedFrom, std::size_t editedEnd, std::size_t storedFrom,
                     std::size_t storedEnd) const {
    ReadingPart part;
    std::unordered_map<int, int> local;
    const auto number = [&](int value) {
      return local.try_emplace(value, static_cast<int>(local.size())).first->second;
    };
    std::unordered_map<int, int> editedKinds;
    for (std::size_t i = editedFrom; i < editedEnd; ++i) {
      part.editedValue.push_back(number(editedValue_[i]));
      const auto [kind, added] =
          editedKinds.try_emplace(editedKind_[i], static_cast<int>(editedKinds.size()));
      if (added) {
        part.editedKindValue.push_back(part.editedValue.back());
        part.editedKindFirst.push_back(i - editedFrom);
      }
      part.editedKind.push_back(kind->second);
    }
    std::unordered_map<int, int> storedKinds;
    for (std::size_t j = storedFrom; j < storedEnd; ++j) {
      part.storedValue.push_back(number(storedValue_[j]));
      const auto [kind, added] =
          storedKinds.try_emplace(storedKind_[j], static_cast<int>(storedKinds.size()));
      if (added) {
        part.storedKindValue.push_back(part.storedValue.back());
        part.storedKindFirst.push_back(j - storedFrom);
      }
      part.storedKind.push_back(kind->second);
    }
    part.countRoles(local.size());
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
          holdsContainers(
              storedKindShown_[static_cast<std::size_t>(storedKind_[storedFrom + first])]);
    }
    part.mayHaveInCommon = editedContainers && storedContainers;
    part.inCommon = [this, editedFrom, storedFrom](std::size_t i, std::size_t j) {
      return resemblance(edited_[editedFrom + i],
                         storedKindShown_[static_cast<std::size_t>(storedKind_[storedFrom + j])]);
    };
    return part;
  }

  // Outcomes fixed by the counts alone: where every element stores the same whichever stored
  // element of its stretch it could stand for in any reading, no search is needed.
  bool outcomesFixed(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom) {
    const std::size_t n = part.editedCount();
    const std::size_t m = part.storedCount();
    std::size_t kept = 0;
    for (std::size_t v = 0; v < part.valueCount(); ++v)
      kept += std::min(part.editedTimes[v], part.storedTimes[v]);
    const bool someReplace = m > kept && n > kept;
    const bool someNew = n > m;
    std::vector<std::vector<std::size_t>> storedOfValue(part.valueCount());
    std::vector<std::size_t> leftOvers;
    for (std::size_t j = 0; j < m; ++j) {
      storedOfValue[static_cast<std::size_t>(part.storedValue[j])].push_back(storedFrom + j);
      if (part.storedRole[j] != Role::kKept) leftOvers.push_back(storedFrom + j);
    }
    // The keys of the left-overs for each way a changed element depends on them.
    std::map<BuiltAgainst, std::map<std::string, std::size_t>> leftOverKeys;
    const auto keysOf = [&](BuiltAgainst against) -> const std::map<std::string, std::size_t>& {
      auto [found, added] = leftOverKeys.try_emplace(against);
      if (added) {
        for (const std::size_t j : leftOvers) {
          bson_iter_t element;
          if (!stored_.at(j, element)) continue;
          found->second.try_emplace(builtAgainstKey(against, &element, trials_.newNumberType), j);
          if (found->second.size() > kMostFixedKeys) break;
        }
      }
      return found->second;
    };

    // Each kind of edited element is decided once: its elements are typed alike, so each of
    // them stores what the first does, over the same stored values.
    std::vector<std::optional<Partner>> chosen(part.editedKindValue.size());
    for (std::size_t i = 0; i < n; ++i) {
      std::optional<Partner>& partner = chosen[static_cast<std::size_t>(part.editedKind[i])];
      if (partner) continue;
      const std::size_t whole = editedFrom + i;
      const auto v = static_cast<std::size_t>(part.editedValue[i]);
      std::vector<Partner> ways;
      if (part.editedRole[i] != Role::kUnmatched) {
        const std::vector<std::size_t>& copies = storedOfValue[v];
        if (part.storedAlike[v]) {
          ways.push_back(Partner{Partner::Kind::kKept, copies.front()});
        } else {
          for (const std::size_t j : copies)
            ways.push_back(Partner{Partner::Kind::kKept, j});
        }
      }
      if (part.editedRole[i] != Role::kKept) {
        const BuiltAgainst against = builtAgainstOf(edited_[whole]);
        if (someReplace) {
          const auto& keys = keysOf(against);
          if (keys.size() > kMostFixedKeys) return false;
          for (const auto& [key, j] : keys)
            ways.push_back(Partner{Partner::Kind::kReplaced, j});
        }
        if (someNew) ways.push_back(Partner{});
      }
      if (ways.empty()) return false;  // cannot happen: an element is kept, changed or new
      for (std::size_t w = 1; w < ways.size(); ++w) {
        if (!sameOutcome(whole, ways[0], ways[w])) return false;
      }
      partner = ways[0];
    }
    for (std::size_t i = 0; i < n; ++i) {
      const Partner& partner = *chosen[static_cast<std::size_t>(part.editedKind[i])];
      one_[editedFrom + i] = partner;
      options_[editedFrom + i] = {partner};
    }
    return true;
  }

  std::string storedBytes(std::size_t j) const {
    bson_iter_t element;
    return stored_.at(j, element) ? storedValueBytes(element) : std::string();
  }

  // What edited element i stores with `partner`: its type and value bytes, "" where it is
  // refused there, none where it was not tried.
  std::optional<std::string> outcomeOf(std::size_t i, const Partner& partner) {
    if (partner.kind == Partner::Kind::kKept) return storedBytes(partner.stored);
    // Elements typed alike store alike over the same stored value: tried once for their kind.
    char number[24];
    const std::size_t id = editedKind_[i] >= 0 ? static_cast<std::size_t>(editedKind_[i]) : i;
    const std::to_chars_result written = std::to_chars(number, number + sizeof number, id);
    std::string key(1, editedKind_[i] >= 0 ? 'k' : 'e');
    key.append(number, written.ptr);
    key += '\0';
    bson_iter_t element;
    const bool over =
        partner.kind == Partner::Kind::kReplaced && stored_.at(partner.stored, element);
    key += builtAgainstKey(builtAgainstOf(edited_[i]), over ? &element : nullptr,
                           trials_.newNumberType);
    if (const auto known = outcomes_.find(key); known != outcomes_.end()) return known->second;
    std::optional<std::string> outcome =
        trials_.storedAs(i, over ? partner.stored : ElementPair::kNew);
    outcomes_.emplace(std::move(key), outcome);
    return outcome;
  }

  bool sameOutcome(std::size_t i, const Partner& a, const Partner& b) {
    if (a == b) return true;
    const std::optional<std::string> first = outcomeOf(i, a);
    const std::optional<std::string> second = outcomeOf(i, b);
    return first && second && *first == *second;
  }

  // What they store compared: one best reading when every best reading stores the same.
  ElementPairing compareWhatTheyStore() {
    // The first element whose best readings store it differently, and two of them.
    std::optional<std::tuple<std::size_t, Partner, Partner>> untoldOne;
    for (std::size_t i = 0; i < n_ && !untoldOne; ++i) {
      const std::vector<Partner>& options = options_[i];
      for (std::size_t w = 1; w < options.size(); ++w) {
        if (sameOutcome(i, options[0], options[w])) continue;
        if (!outcomeOf(i, options[0]) || !outcomeOf(i, options[w])) {
          return ElementPairing{{}, kTooManyChangesToPair};
        }
        untoldOne.emplace(i, options[0], options[w]);
        break;
      }
    }
    if (!untoldOne) return pairingOf(one_);
    // Typed anew, every element new.
    if (keptInAll_ == 0 && n_ != m_) return ElementPairing{std::vector<ElementPair>(n_), {}};
    // Where a best reading cannot store an element at all, why says more than which: the
    // reading at hand where it refuses one (it keeps the earlier of alike elements, so a copy
    // typed after its original is the one named), else a reading built as far as the first
    // element that some best reading refuses.
    const auto refuses = [&](std::size_t i, const Partner& partner) {
      const std::optional<std::string> outcome = outcomeOf(i, partner);
      return outcome && outcome->empty();
    };
    for (std::size_t i = 0; i < n_; ++i) {
      if (refuses(i, one_[i])) return pairingOf(one_);
    }
    for (std::size_t i = 0; i < n_; ++i) {
      for (const Partner& partner : options_[i]) {
        if (!refuses(i, partner)) continue;
        one_[i] = partner;
        return pairingOf(one_);
      }
    }
    const auto& [i, a, b] = *untoldOne;
    const bool lookAlikes =
        std::all_of(options_[i].begin(), options_[i].end(),
                    [](const Partner& p) { return p.kind == Partner::Kind::kKept; });
    return ElementPairing{
        {}, untold(i, a, b, lookAlikes ? kWhatToDoWithLookAlikes : kWhatToDoWhenUntold)};
  }

  static ElementPairing pairingOf(const std::vector<Partner>& partners) {
    ElementPairing pairing;
    pairing.pairs.reserve(partners.size());
    for (const Partner& partner : partners) {
      pairing.pairs.push_back(
          partner.kind == Partner::Kind::kNew
              ? ElementPair{}
              : ElementPair{partner.stored, partner.kind == Partner::Kind::kKept});
    }
    return pairing;
  }

  static std::string untold(std::size_t i, Partner a, Partner b, const char* whatToDo) {
    if (a.kind == Partner::Kind::kNew || (a.kind == b.kind && b.stored < a.stored)) {
      std::swap(a, b);
    }
    // Appended piece by piece: GCC 12 warns falsely about a chain of string additions here.
    std::string words = "element ";
    const auto index = [&words](std::size_t at) {
      words += '[';
      words += std::to_string(at);
      words += ']';
    };
    const auto verb = [&words](const Partner& partner) {
      words += partner.kind == Partner::Kind::kKept ? "keep" : "replace";
      words += " stored element ";
    };
    index(i);
    words += " could ";
    verb(a);
    index(a.stored);
    words += " or ";
    if (b.kind == Partner::Kind::kNew) {
      words += "be new";
    } else {
      if (b.kind != a.kind) verb(b);
      index(b.stored);
    }
    words += ", ";
    words += whatToDo;
    return words;
  }

  const std::vector<JsonNode>& edited_;
  const StoredMembers& stored_;
  const ElementTrials& trials_;
  std::size_t n_;
  std::size_t m_;
  std::vector<JsonNode> storedKindShown_;  // each stored kind's first element as shown
  std::vector<int> editedValue_;
  std::vector<int> storedValue_;
  std::vector<int> editedKind_;
  std::vector<int> storedKind_;
  std::vector<std::size_t> editedKindFirst_;
  std::vector<bool> storedAlike_;
  std::size_t keptInAll_ = 0;
  std::vector<Partner> one_;
  std::vector<std::vector<Partner>> options_;
  std::unordered_map<std::string, std::optional<std::string>> outcomes_;
};

}  // namespace

ElementPairing pairElements(const std::vector<JsonNode>& edited, const StoredMembers& stored,
                            const ElementTrials& trials) {
  return ArrayReading(edited, stored, trials).read();
}

}  // namespace zanfo::document_editor

#include "screens/document_editor/element_pairing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"
#include "screens/document_editor/element_alignment.h"
#include "screens/document_editor/element_resemblance.h"
#include "screens/document_editor/shown_value.h"
#include "screens/document_editor/value_classes.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

constexpr std::size_t kNone = ElementPair::kNew;
// A changed object or array is compared with every stored one of its gap up to this many, and
// beyond them with those the index finds.
constexpr std::size_t kMostComparedInGap = 16;
// The most stored objects and arrays of different bytes that a changed one is tried against when
// which of them it stands for is not known.
constexpr std::size_t kMostContainerChoices = 8;

// The stored elements [from, end) as the editor shows them: written and read back together,
// which costs far less than one by one when they are many.
std::vector<JsonNode> shownElements(const StoredMembers& stored, std::size_t from,
                                    std::size_t end) {
  platform::BsonDocument together(bson_new());
  bool copied = true;
  for (std::size_t j = from; j < end && copied; ++j) {
    bson_iter_t element;
    copied = stored.at(j, element) && platform::appendExactly(*together.get(), "v", element);
  }
  std::string written;
  if (copied && platform::appendRelaxedJson(written, *together.get())) {
    platform::JsonTreeReading read = platform::readJsonTree(written);
    if (read.value && read.value->members.size() == end - from) {
      std::vector<JsonNode> shown;
      shown.reserve(end - from);
      for (platform::JsonMember& member : read.value->members)
        shown.push_back(std::move(member.value));
      return shown;
    }
  }
  std::vector<JsonNode> shown;
  for (std::size_t j = from; j < end; ++j) {
    bson_iter_t element;
    shown.push_back(stored.at(j, element) ? shownJsonOf(element) : JsonNode{});
  }
  return shown;
}

bool isContainer(const JsonNode& node) {
  return node.isObject() || node.isArray();
}

// The place of each number type among the choices.
int numberTypePlace(bson_type_t type) {
  switch (type) {
    case BSON_TYPE_INT32:
      return 0;
    case BSON_TYPE_INT64:
      return 1;
    case BSON_TYPE_DOUBLE:
      return 2;
    case BSON_TYPE_DECIMAL128:
      return 3;
    default:
      return -1;
  }
}

// The stored elements that one edited element may stand for, reduced to what the edited element's
// bytes can depend on: for a number the type at its place, for an object or array the stored
// container's bytes, for anything else nothing.
struct Choices {
  std::array<std::size_t, 4> numberOfType{kNone, kNone, kNone, kNone};
  bool noNumber = false;                // a stored element that is no number
  std::vector<std::size_t> containers;  // one of each bytes
  bool tooManyContainers = false;
  bool noContainer = false;  // a stored element that is no container
};

// Pairs the middle elements edited[from, editedEnd) and stored[from, storedEnd), which the equal
// ends left over. Indexes within are relative to `from`.
class MiddlePairing {
 public:
  MiddlePairing(const std::vector<JsonNode>& edited, const StoredMembers& stored,
                const StoredAs& storedAs, std::size_t from, std::size_t editedEnd,
                std::size_t storedEnd)
      : edited_(edited),
        stored_(stored),
        storedAs_(storedAs),
        from_(from),
        editedCount_(editedEnd - from),
        storedCount_(storedEnd - from),
        storedShown_(shownElements(stored, from, storedEnd)),
        pairOf_(editedCount_, kNone),
        taken_(storedCount_, false) {}

  // Fills in `pairs`, or answers why it cannot.
  std::string pair(std::vector<ElementPair>& pairs) {
    classify();
    align();
    if (!pairLeftAsShown() || !pairChangedContainers() || !checkChangedLookAlikes() ||
        !pairInPlace()) {
      return refusal_;
    }
    for (std::size_t i = 0; i < editedCount_; ++i) {
      if (pairOf_[i] != kNone) pairs[from_ + i].stored = from_ + pairOf_[i];
    }
    return {};
  }

 private:
  const JsonNode& edited(std::size_t i) const { return edited_[from_ + i]; }

  void classify() {
    std::vector<const JsonNode*> values;
    values.reserve(editedCount_ + storedCount_);
    for (std::size_t i = 0; i < editedCount_; ++i)
      values.push_back(&edited(i));
    for (const JsonNode& shown : storedShown_)
      values.push_back(&shown);
    ValueClasses classes = classesOf(values);
    valueCount_ = classes.count;
    const auto split = classes.of.begin() + static_cast<std::ptrdiff_t>(editedCount_);
    editedValue_.assign(classes.of.begin(), split);
    storedValue_.assign(split, classes.of.end());
  }

  void align() {
    alignment_ = alignElements(editedValue_, storedValue_, valueCount_);
    const auto& anchors = alignment_.anchors;
    editedGap_.assign(editedCount_, 0);
    storedGap_.assign(storedCount_, 0);
    std::size_t i = 0;
    std::size_t j = 0;
    for (std::size_t gap = 0; gap <= anchors.size(); ++gap) {
      const std::size_t editedStop = gap < anchors.size() ? anchors[gap].first : editedCount_;
      const std::size_t storedStop = gap < anchors.size() ? anchors[gap].second : storedCount_;
      for (; i < editedStop; ++i)
        editedGap_[i] = gap;
      for (; j < storedStop; ++j)
        storedGap_[j] = gap;
      if (gap < anchors.size()) {
        makePair(anchors[gap].first, anchors[gap].second);
        ++i;
        ++j;
      }
    }
  }

  void makePair(std::size_t i, std::size_t j) {
    pairOf_[i] = j;
    taken_[j] = true;
  }

  bool unknownOrder(std::size_t gap) const { return alignment_.unknownOrder[gap]; }

  bool refuse(const char* why) {
    refusal_ = why;
    return false;
  }

  // The stored element's type and value bytes, which say whether two are the same exactly.
  std::pair<bson_type_t, std::string_view> storedBytes(std::size_t j) const {
    bson_iter_t element;
    if (!stored_.at(from_ + j, element)) return {BSON_TYPE_EOD, {}};
    return {
        bson_iter_type(&element),
        {reinterpret_cast<const char*>(element.raw + element.d1), element.next_off - element.d1}};
  }

  // The indexes of `values` for which `include` holds, grouped by value in counting order: those
  // of value v stand in order[from[v], from[v + 1]). No allocation per value.
  struct ByValue {
    std::vector<std::size_t> from;
    std::vector<std::size_t> order;
  };
  template <typename Include>
  ByValue byValue(const std::vector<int>& values, const Include& include) const {
    ByValue grouped;
    grouped.from.assign(static_cast<std::size_t>(valueCount_) + 1, 0);
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (include(k)) ++grouped.from[static_cast<std::size_t>(values[k]) + 1];
    }
    for (std::size_t v = 1; v < grouped.from.size(); ++v)
      grouped.from[v] += grouped.from[v - 1];
    std::vector<std::size_t> next(grouped.from.begin(), grouped.from.end() - 1);
    grouped.order.resize(grouped.from.back());
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (include(k)) grouped.order[next[static_cast<std::size_t>(values[k])]++] = k;
    }
    return grouped;
  }

  // Moved: a left-over edited element takes the first left-over stored one of its value. Which
  // one does not matter when they are alike in bytes; when not, it cannot be told. More edited
  // elements of a value than stored ones are checked once the places are known.
  bool pairLeftAsShown() {
    const ByValue stored = byValue(storedValue_, [&](std::size_t j) { return !taken_[j]; });
    const ByValue edited =
        byValue(editedValue_, [&](std::size_t i) { return pairOf_[i] == kNone; });
    for (std::size_t value = 0; value + 1 < stored.from.size(); ++value) {
      const auto storedOnes =
          std::span(stored.order)
              .subspan(stored.from[value], stored.from[value + 1] - stored.from[value]);
      const auto editedOnes =
          std::span(edited.order)
              .subspan(edited.from[value], edited.from[value + 1] - edited.from[value]);
      if (editedOnes.empty() || storedOnes.empty()) continue;
      const auto bytes = storedBytes(storedOnes.front());
      const bool alike = std::all_of(storedOnes.begin(), storedOnes.end(),
                                     [&](std::size_t j) { return storedBytes(j) == bytes; });
      if (!alike) return refuse(kAlikeElementsMoved);
      for (std::size_t k = 0; k < editedOnes.size() && k < storedOnes.size(); ++k)
        makePair(editedOnes[k], storedOnes[k]);
      if (editedOnes.size() > storedOnes.size()) {
        moreEditedThanStored_.push_back(
            {{editedOnes.begin(), editedOnes.end()}, storedOnes.front()});
      }
    }
    return true;
  }

  // Changed objects and arrays, each with the left-over it most resembles: in its own gap first,
  // then among all left-overs; the best pairs first.
  bool pairChangedContainers() {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < editedCount_; ++i) {
      if (pairOf_[i] == kNone && isContainer(edited(i))) changed.push_back(i);
    }
    if (changed.empty()) return true;
    ResemblanceIndex index;
    std::vector<std::vector<std::size_t>> containersOfGap(alignment_.anchors.size() + 1);
    for (std::size_t j = 0; j < storedCount_; ++j) {
      if (taken_[j] || !isContainer(storedShown_[j])) continue;
      index.add(j, storedShown_[j]);
      containersOfGap[storedGap_[j]].push_back(j);
    }
    for (const bool ownGap : {true, false}) {
      // For each changed one, the stored ones it resembles: (resemblance, stored), most first.
      std::vector<std::vector<std::pair<std::int64_t, std::size_t>>> alikeOf(changed.size());
      // (-resemblance, place in `changed`), the most alike first.
      std::vector<std::pair<std::int64_t, std::size_t>> order;
      for (std::size_t c = 0; c < changed.size(); ++c) {
        const std::size_t i = changed[c];
        if (pairOf_[i] != kNone) continue;
        const std::size_t gap = editedGap_[i];
        const std::vector<std::size_t> candidates =
            ownGap && containersOfGap[gap].size() <= kMostComparedInGap
                ? containersOfGap[gap]
                : index.candidates(edited(i));
        for (const std::size_t j : candidates) {
          if (taken_[j] || (ownGap && storedGap_[j] != gap)) continue;
          const std::int64_t score = resemblance(edited(i), storedShown_[j]);
          if (score > 0) alikeOf[c].emplace_back(score, j);
        }
        std::stable_sort(alikeOf[c].begin(), alikeOf[c].end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        if (!alikeOf[c].empty()) order.emplace_back(-alikeOf[c].front().first, c);
      }
      std::stable_sort(order.begin(), order.end());
      for (const auto& [negative, c] : order) {
        const std::size_t i = changed[c];
        // The stored ones it resembles most among those not yet taken.
        std::vector<std::size_t> best;
        std::int64_t bestScore = 0;
        for (const auto& [score, j] : alikeOf[c]) {
          if (taken_[j]) continue;
          if (best.empty()) {
            bestScore = score;
          } else if (score < bestScore) {
            break;
          }
          best.push_back(j);
        }
        if (best.empty()) continue;
        if (best.size() > 1 && (best.size() > kMostContainerChoices || !storedAlikeOver(i, best))) {
          // In a gap of known order they take places in order, as changed elements do there.
          const bool knownOrder = !unknownOrder(editedGap_[i]) && !alignment_.pastTheBound;
          if (!ownGap || !knownOrder) {
            return refuse(knownOrder ? kChangesCannotBePaired : kTooManyChangesToPair);
          }
        }
        makePair(i, *std::min_element(best.begin(), best.end()));
      }
    }
    return true;
  }

  // Whether the edited element is stored as the same bytes over each of these stored ones (kNew:
  // over none), and as `reference` when one is given (see StoredAs).
  bool storedAlikeOver(std::size_t i, const std::vector<std::size_t>& storedOnes,
                       const std::optional<std::string>& reference = std::nullopt) const {
    std::optional<std::string> first = reference;
    for (const std::size_t j : storedOnes) {
      std::optional<std::string> bytes = storedAs_(from_ + i, j == kNone ? kNone : from_ + j);
      if (!bytes || (first && bytes != first)) return false;
      if (!first) first = std::move(bytes);
    }
    return true;
  }

  // What the left-over stored elements `storedOnes` offer an edited element.
  Choices choicesAmong(const std::vector<std::size_t>& storedOnes) const {
    Choices choices;
    std::vector<std::pair<bson_type_t, std::string_view>> containerBytes;
    for (const std::size_t j : storedOnes) {
      const auto bytes = storedBytes(j);
      const int place = numberTypePlace(bytes.first);
      if (place >= 0) {
        choices.numberOfType[static_cast<std::size_t>(place)] = j;
      } else {
        choices.noNumber = true;
      }
      const bool container = bytes.first == BSON_TYPE_DOCUMENT || bytes.first == BSON_TYPE_ARRAY ||
                             bytes.first == BSON_TYPE_CODEWSCOPE;
      if (!container) {
        choices.noContainer = true;
      } else if (!choices.tooManyContainers &&
                 std::find(containerBytes.begin(), containerBytes.end(), bytes) ==
                     containerBytes.end()) {
        containerBytes.push_back(bytes);
        choices.containers.push_back(j);
        choices.tooManyContainers = choices.containers.size() > kMostContainerChoices;
      }
    }
    return choices;
  }

  // Whether the edited element is stored as the same bytes whichever of the choices it stands
  // for, or none of them when `orNone`, and as `reference` when one is given.
  bool storedAlike(std::size_t i, const Choices& choices, bool orNone,
                   const std::optional<std::string>& reference = std::nullopt) const {
    std::vector<std::size_t> tried;
    const JsonNode& node = edited(i);
    if (node.isNumber()) {
      for (const std::size_t j : choices.numberOfType) {
        if (j != kNone) tried.push_back(j);
      }
      if (orNone || choices.noNumber) tried.push_back(kNone);
    } else if (isContainer(node)) {
      if (choices.tooManyContainers) return false;
      tried = choices.containers;
      if (orNone || choices.noContainer) tried.push_back(kNone);
    } else {
      tried.push_back(kNone);
    }
    // Compared with nothing, one choice alone is no choice.
    if (!reference && tried.size() < 2) return true;
    return storedAlikeOver(i, tried, reference);
  }

  // The left-over edited and stored elements of each gap, in order.
  struct LeftOvers {
    std::vector<std::vector<std::size_t>> editedOfGap;
    std::vector<std::vector<std::size_t>> storedOfGap;
    // Gaps where which place an edited left-over took is not known: those of unknown order and,
    // past the search's bound, those whose left-overs do not match in number (elements moved in
    // or out of them, which the diff did not follow); and their left-overs together.
    std::vector<bool> pooled;
    std::vector<std::size_t> pooledEdited;
    std::vector<std::size_t> pooledStored;
  };

  LeftOvers leftOvers() const {
    const std::size_t gaps = alignment_.anchors.size() + 1;
    LeftOvers left{std::vector<std::vector<std::size_t>>(gaps),
                   std::vector<std::vector<std::size_t>>(gaps),
                   std::vector<bool>(gaps, false),
                   {},
                   {}};
    for (std::size_t i = 0; i < editedCount_; ++i) {
      if (pairOf_[i] == kNone) left.editedOfGap[editedGap_[i]].push_back(i);
    }
    for (std::size_t j = 0; j < storedCount_; ++j) {
      if (!taken_[j]) left.storedOfGap[storedGap_[j]].push_back(j);
    }
    for (std::size_t gap = 0; gap < gaps; ++gap) {
      const std::vector<std::size_t>& editedOnes = left.editedOfGap[gap];
      const std::vector<std::size_t>& storedOnes = left.storedOfGap[gap];
      left.pooled[gap] =
          unknownOrder(gap) || (alignment_.pastTheBound && editedOnes.size() != storedOnes.size());
      if (!left.pooled[gap]) continue;
      left.pooledEdited.insert(left.pooledEdited.end(), editedOnes.begin(), editedOnes.end());
      left.pooledStored.insert(left.pooledStored.end(), storedOnes.begin(), storedOnes.end());
    }
    return left;
  }

  // More edited elements show a value than stored ones: those taken as changed stand at their
  // place (or are new), and which they are cannot be told unless each would be stored alike.
  bool checkChangedLookAlikes() {
    if (moreEditedThanStored_.empty()) return true;
    const LeftOvers left = leftOvers();
    std::vector<std::optional<Choices>> choicesOfGap(left.storedOfGap.size());
    std::optional<Choices> pooledChoices;
    for (const auto& [editedOnes, storedOne] : moreEditedThanStored_) {
      for (const std::size_t i : editedOnes) {
        const std::size_t gap = editedGap_[i];
        const bool pooled = left.pooled[gap];
        std::optional<Choices>& choices = pooled ? pooledChoices : choicesOfGap[gap];
        if (!choices) choices = choicesAmong(pooled ? left.pooledStored : left.storedOfGap[gap]);
        const std::optional<std::string> kept = storedAs_(from_ + i, from_ + storedOne);
        if (!kept || !storedAlike(i, *choices, true, kept)) {
          return refuse(pooled ? kTooManyChangesToPair : kChangesCannotBePaired);
        }
      }
    }
    return true;
  }

  // Changed in place: between two elements of the common run, the left-overs pair in order. Where
  // a gap holds more or fewer edited left-overs than stored ones, or its place is not known, which
  // stored one each replaced cannot be told: each must then be stored alike at any of them.
  bool pairInPlace() {
    const LeftOvers left = leftOvers();
    const auto alikeAnywhere = [&](const std::vector<std::size_t>& editedOnes,
                                   const std::vector<std::size_t>& storedOnes) {
      if (editedOnes.empty() || storedOnes.empty()) return true;
      const Choices choices = choicesAmong(storedOnes);
      const bool orNone = editedOnes.size() > storedOnes.size();
      return std::all_of(editedOnes.begin(), editedOnes.end(),
                         [&](std::size_t i) { return storedAlike(i, choices, orNone); });
    };
    const auto pairInOrder = [&](const std::vector<std::size_t>& editedOnes,
                                 const std::vector<std::size_t>& storedOnes) {
      for (std::size_t k = 0; k < editedOnes.size() && k < storedOnes.size(); ++k)
        makePair(editedOnes[k], storedOnes[k]);
    };
    // Any of them is as good as another there: together, as one gap.
    if (!alikeAnywhere(left.pooledEdited, left.pooledStored)) {
      return refuse(kTooManyChangesToPair);
    }
    pairInOrder(left.pooledEdited, left.pooledStored);
    for (std::size_t gap = 0; gap < left.editedOfGap.size(); ++gap) {
      if (left.pooled[gap]) continue;
      const std::vector<std::size_t>& editedOnes = left.editedOfGap[gap];
      const std::vector<std::size_t>& storedOnes = left.storedOfGap[gap];
      if (editedOnes.size() != storedOnes.size() && !alikeAnywhere(editedOnes, storedOnes)) {
        return refuse(kChangesCannotBePaired);
      }
      pairInOrder(editedOnes, storedOnes);
    }
    return true;
  }

  const std::vector<JsonNode>& edited_;
  const StoredMembers& stored_;
  const StoredAs& storedAs_;
  std::size_t from_;
  std::size_t editedCount_;
  std::size_t storedCount_;
  std::vector<JsonNode> storedShown_;
  int valueCount_ = 0;
  std::vector<int> editedValue_;
  std::vector<int> storedValue_;
  ElementAlignment alignment_;
  std::vector<std::size_t> editedGap_;
  std::vector<std::size_t> storedGap_;
  std::vector<std::size_t> pairOf_;
  std::vector<bool> taken_;
  // Values that more edited elements show than stored ones: the edited ones and a stored one.
  struct MoreEdited {
    std::vector<std::size_t> edited;
    std::size_t stored;
  };
  std::vector<MoreEdited> moreEditedThanStored_;
  std::string refusal_;
};

}  // namespace

ElementPairing pairElements(const std::vector<JsonNode>& edited, const StoredMembers& stored,
                            const StoredAs& storedAs) {
  ElementPairing pairing;
  std::vector<ElementPair>& pairs = pairing.pairs;
  pairs.resize(edited.size());
  const std::size_t editedCount = edited.size();
  const std::size_t storedCount = stored.size();
  const auto shows = [&](std::size_t i, std::size_t j) {
    bson_iter_t element;
    if (!stored.at(j, element) || !showsStoredValue(edited[i], element)) return false;
    pairs[i] = {j, true};
    return true;
  };
  std::size_t front = 0;
  while (front < editedCount && front < storedCount && shows(front, front))
    ++front;
  std::size_t back = 0;
  while (back < editedCount - front && back < storedCount - front &&
         shows(editedCount - 1 - back, storedCount - 1 - back)) {
    ++back;
  }
  if (front + back < editedCount && front + back < storedCount) {
    MiddlePairing middle(edited, stored, storedAs, front, editedCount - back, storedCount - back);
    pairing.refusal = middle.pair(pairs);
    if (!pairing.refusal.empty()) pairing.pairs.clear();
  }
  return pairing;
}

}  // namespace zanfo::document_editor

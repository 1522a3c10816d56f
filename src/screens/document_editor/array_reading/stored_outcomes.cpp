/*
 * Finds what edited elements store against each partner and turns the results into small numbers
 * that can be compared. StoredOutcomes keeps the bytes of each trial under a key made of the
 * element's kind and what it is built against. LeftOverOutcomes, on top of it, groups a stretch's
 * left-overs by that same kind of key, asks for one outcome for each key and numbers equal bytes
 * alike. Both work on demand and take room before they keep anything, so a shortage comes back as
 * none or null. Check ready() first: without room the list of left-overs stays empty, which would
 * read as having none.
 */
#include "screens/document_editor/array_reading/stored_outcomes.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "screens/document_editor/array_reading/element_bytes.h"
#include "screens/document_editor/built_against.h"

namespace zanfo::document_editor {
namespace {

// What an entry of the cache holds besides its key and outcome.
constexpr std::size_t kEntryBytes = 96;

}  // namespace

StoredOutcomes::StoredOutcomes(const std::vector<platform::JsonNode>& edited,
                               const StoredMembers& stored, const ElementTrials& trials,
                               const std::vector<int>& editedKind, ReadingBudget& budget)
    : edited_(edited), stored_(stored), trials_(trials), editedKind_(editedKind), held_(budget) {}

std::optional<std::string> StoredOutcomes::of(std::size_t i, const Partner& partner) {
  if (partner.kind == Partner::Kind::kKept) return storedElementBytes(stored_, partner.stored);
  char number[24];
  // An element without a kind goes by its index, so the letter in front keeps kind 3 ("k3") apart
  // from element 3 ("e3"). The zero byte after the digits stops them running into the rest of the
  // key.
  const std::size_t id = editedKind_[i] >= 0 ? static_cast<std::size_t>(editedKind_[i]) : i;
  const std::to_chars_result written = std::to_chars(number, number + sizeof number, id);
  std::string key(1, editedKind_[i] >= 0 ? 'k' : 'e');
  key.append(number, written.ptr);
  key += '\0';
  bson_iter_t element;
  // A replaced partner whose stored element cannot be read is keyed and tried as new.
  const bool over = partner.kind == Partner::Kind::kReplaced && stored_.at(partner.stored, element);
  key +=
      builtAgainstKey(builtAgainstOf(edited_[i]), over ? &element : nullptr, trials_.newNumberType);
  // A none from a trial is kept too, so it is returned here without trying again.
  if (const auto known = known_.find(key); known != known_.end()) return known->second;
  std::optional<std::string> outcome =
      trials_.storedAs(i, over ? partner.stored : ElementPair::kNew);
  const std::size_t bytes = kEntryBytes + key.size() + (outcome ? outcome->size() : 0);
  // Without room the outcome just found is dropped, and a later call tries it again.
  if (!held_.take(bytes)) return std::nullopt;
  known_.emplace(std::move(key), outcome);
  return outcome;
}

// Equal partners need no trial. Otherwise a none on either side gives false, so false does not
// prove that the outcomes differ.
bool StoredOutcomes::same(std::size_t i, const Partner& a, const Partner& b) {
  if (a == b) return true;
  const std::optional<std::string> first = of(i, a);
  const std::optional<std::string> second = of(i, b);
  return first && second && *first == *second;
}

LeftOverOutcomes::LeftOverOutcomes(const ReadingPart& part, std::size_t editedFrom,
                                   std::size_t storedFrom,
                                   const std::vector<platform::JsonNode>& edited,
                                   StoredOutcomes& outcomes, HeldBytes& held, bool someNew,
                                   std::size_t mostKeys)
    : part_(part),
      editedFrom_(editedFrom),
      storedFrom_(storedFrom),
      edited_(edited),
      outcomes_(outcomes),
      held_(held),
      someNew_(someNew),
      mostKeys_(mostKeys) {
  // Counted before the list is filled, so that exactly its room is taken first.
  const auto leftOvers =
      static_cast<std::size_t>(std::count_if(part.storedRole.begin(), part.storedRole.end(),
                                             [](Role role) { return role != Role::kKept; }));
  if (!held.take(sizeof(std::uint32_t) * leftOvers)) return;
  leftOvers_.reserve(leftOvers);
  for (std::size_t j = 0; j < part.storedCount(); ++j) {
    if (part.storedRole[j] != Role::kKept) leftOvers_.push_back(static_cast<std::uint32_t>(j));
  }
  ready_ = true;
}

// kindOf comes first because it keys every left-over, which gives ofKey an entry for each key. So
// j must be a left-over or kNew: the key of a kept element may have no entry.
std::optional<int> LeftOverOutcomes::of(std::size_t i, std::size_t j) {
  const Kind* kind = kindOf(i);
  if (kind == nullptr) return std::nullopt;
  if (j == ElementPair::kNew) return kind->asNew;
  const std::optional<int> key = keyOf(kind->against, j);
  if (!key) return std::nullopt;
  return kind->ofKey[static_cast<std::size_t>(*key)];
}

std::optional<std::size_t> LeftOverOutcomes::countOf(std::size_t i) {
  const Kind* kind = kindOf(i);
  if (kind == nullptr) return std::nullopt;
  return kind->count;
}

// Looks up by stored kind first, then by key, so a key is built once for each stored kind that
// gets a number. Stored kinds with keys A, B, A get 0, 1, 0, and `first` holds one left-over for A
// and one for B. On failure the kind stays at -1.
std::optional<int> LeftOverOutcomes::keyOf(BuiltAgainst against, std::size_t j) {
  Keys& keys = keys_[static_cast<std::size_t>(against)];
  if (keys.ofStoredKind.empty()) {
    if (!held_.take(sizeof(int) * part_.storedKindValue.size())) return std::nullopt;
    keys.ofStoredKind.assign(part_.storedKindValue.size(), -1);
  }
  int& number = keys.ofStoredKind[static_cast<std::size_t>(part_.storedKind[j])];
  if (number >= 0) return number;
  bson_iter_t element;
  const bool read = outcomes_.stored().at(storedFrom_ + j, element);
  std::string key =
      builtAgainstKey(against, read ? &element : nullptr, outcomes_.trials().newNumberType);
  if (const auto found = keys.numbers.find(key); found != keys.numbers.end()) {
    number = found->second;
    return number;
  }
  // An entry of the map and of `first`, with the key.
  if (keys.first.size() >= mostKeys_ || !held_.take(64 + key.size())) return std::nullopt;
  // Numbered before the push, so the number is also the index of j in `first`.
  number = static_cast<int>(keys.first.size());
  keys.first.push_back(static_cast<std::uint32_t>(j));
  keys.numbers.emplace(std::move(key), number);
  return number;
}

bool LeftOverOutcomes::keyAll(BuiltAgainst against) {
  Keys& keys = keys_[static_cast<std::size_t>(against)];
  if (keys.keyedAll) return true;
  for (const std::uint32_t j : leftOvers_) {
    if (!keyOf(against, j)) return false;
  }
  // Set only once all are keyed. After a failure the walk starts over, with the kinds already
  // numbered answering at once.
  keys.keyedAll = true;
  return true;
}

// The first element asked about stands for its whole kind. On null, kindAt_ keeps -1 and a later
// call starts the kind again.
const LeftOverOutcomes::Kind* LeftOverOutcomes::kindOf(std::size_t i) {
  const auto k = static_cast<std::size_t>(part_.editedKind[i]);
  if (kindAt_.empty()) {
    if (!held_.take(sizeof(int) * part_.editedKindValue.size())) return nullptr;
    kindAt_.assign(part_.editedKindValue.size(), -1);
  }
  if (kindAt_[k] >= 0) return &kinds_[static_cast<std::size_t>(kindAt_[k])];
  // Room for one more kind, twice over as they grow.
  if (!held_.take(2 * sizeof(Kind))) return nullptr;
  Kind kind;
  const std::size_t whole = editedFrom_ + i;
  kind.against = builtAgainstOf(edited_[whole]);
  if (!keyAll(kind.against)) return nullptr;
  const Keys& keys = keys_[static_cast<std::size_t>(kind.against)];
  if (!held_.take(sizeof(int) * keys.first.size())) return nullptr;
  // One way to store it, or none: nothing to try.
  if (keys.first.size() + (someNew_ ? 1 : 0) <= 1) {
    // One key and nothing new gives ofKey {0}, asNew -1 and count 1; no left-overs but new allowed
    // gives an empty ofKey, asNew 0 and count 1. Whether the element is refused is not learned
    // here.
    kind.ofKey.assign(keys.first.size(), 0);
    kind.asNew = someNew_ ? 0 : -1;
    kind.count = keys.first.size() + (someNew_ ? 1 : 0);
    return &madeKind(k, std::move(kind));
  }
  // Outcomes are numbered by their bytes in the order met: A, B, A over three keys and then B as
  // new give ofKey {0, 1, 0}, asNew 1 and count 2.
  std::unordered_map<std::string, int> numbered;
  const auto number = [&](const Partner& partner) -> std::optional<int> {
    std::optional<std::string> outcome = outcomes_.of(whole, partner);
    if (!outcome || !held_.take(64 + outcome->size())) return std::nullopt;
    return numbered.try_emplace(std::move(*outcome), static_cast<int>(numbered.size()))
        .first->second;
  };
  // Follows the order of `first`, so that position in ofKey equals key number.
  for (const std::uint32_t j : keys.first) {
    const std::optional<int> outcome = number(partnerOf(j));
    if (!outcome) return nullptr;
    kind.ofKey.push_back(*outcome);
  }
  if (someNew_) {
    const std::optional<int> outcome = number(Partner{});
    if (!outcome) return nullptr;
    kind.asNew = *outcome;
  }
  kind.count = numbered.size();
  return &madeKind(k, std::move(kind));
}

// The index is noted before the append, while the size is still the new entry's position.
// Appending to a deque leaves references to its elements valid, so pointers given out earlier by
// kindOf still hold.
const LeftOverOutcomes::Kind& LeftOverOutcomes::madeKind(std::size_t k, Kind kind) {
  kindAt_[k] = static_cast<int>(kinds_.size());
  return kinds_.emplace_back(std::move(kind));
}

}  // namespace zanfo::document_editor

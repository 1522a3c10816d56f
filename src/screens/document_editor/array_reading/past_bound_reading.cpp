#include "screens/document_editor/array_reading/past_bound_reading.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "screens/document_editor/array_reading/longest_runs.h"
#include "screens/document_editor/built_against.h"

namespace zanfo::document_editor {
namespace {

using platform::JsonNode;

// What each changed element stores as it stands, for every partner it could have: by the key
// of the left-over it would replace (built_against.h), since left-overs of one key store it
// alike, and new.
class Outcomes {
 public:
  Outcomes(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
           const std::vector<JsonNode>& edited, StoredOutcomes& outcomes, HeldBytes& holding,
           bool someNew)
      : part_(part),
        editedFrom_(editedFrom),
        storedFrom_(storedFrom),
        edited_(edited),
        outcomes_(outcomes),
        holding_(holding),
        someNew_(someNew) {
    for (std::size_t j = 0; j < part.storedCount(); ++j) {
      if (part.storedRole[j] == Role::kUnmatched)
        leftOvers.push_back(static_cast<std::uint32_t>(j));
    }
  }

  // The outcome of edited element i (of the stretch) over left-over j, or new
  // (ElementPair::kNew), numbered among its kind's; none where the budget ran out.
  std::optional<int> of(std::size_t i, std::size_t j) {
    const Kind* kind = kindOf(i);
    if (kind == nullptr) return std::nullopt;
    if (j == ElementPair::kNew) return kind->asNew;
    const std::optional<int> key = keyOf(kind->against, j);
    if (!key) return std::nullopt;
    return kind->ofKey[static_cast<std::size_t>(*key)];
  }
  // How many outcomes element i has over every left-over (and new, where some element is new).
  std::optional<std::size_t> countOf(std::size_t i) {
    const Kind* kind = kindOf(i);
    if (kind == nullptr) return std::nullopt;
    return kind->count;
  }
  Partner partnerOf(std::size_t j) const {
    if (j == ElementPair::kNew) return Partner{};
    return Partner{Partner::Kind::kReplaced, storedFrom_ + j};
  }

  std::vector<std::uint32_t> leftOvers;

 private:
  struct Kind {
    BuiltAgainst against = BuiltAgainst::kNothing;
    std::vector<int> ofKey;
    int asNew = -1;
    std::size_t count = 0;
  };
  struct Keys {
    std::vector<int> ofStoredKind;  // -1 where not yet keyed
    std::unordered_map<std::string, int> numbers;
    std::vector<std::uint32_t> first;  // a left-over of each key
    bool keyedAll = false;
  };

  std::optional<int> keyOf(BuiltAgainst against, std::size_t j) {
    Keys& keys = keys_[static_cast<std::size_t>(against)];
    if (keys.ofStoredKind.empty()) {
      if (!holding_.take(sizeof(int) * part_.storedKindValue.size())) return std::nullopt;
      keys.ofStoredKind.assign(part_.storedKindValue.size(), -1);
    }
    int& number = keys.ofStoredKind[static_cast<std::size_t>(part_.storedKind[j])];
    if (number >= 0) return number;
    bson_iter_t element;
    const bool read = outcomes_.stored().at(storedFrom_ + j, element);
    std::string key =
        builtAgainstKey(against, read ? &element : nullptr, outcomes_.trials().newNumberType);
    const auto found = keys.numbers.find(key);
    if (found != keys.numbers.end()) {
      number = found->second;
      return number;
    }
    if (!holding_.take(64 + key.size())) return std::nullopt;
    number = static_cast<int>(keys.first.size());
    keys.first.push_back(static_cast<std::uint32_t>(j));
    keys.numbers.emplace(std::move(key), number);
    return number;
  }

  // Every left-over keyed for `against`.
  bool keyAll(BuiltAgainst against) {
    Keys& keys = keys_[static_cast<std::size_t>(against)];
    if (keys.keyedAll) return true;
    for (const std::uint32_t j : leftOvers) {
      if (!keyOf(against, j)) return false;
    }
    keys.keyedAll = true;
    return true;
  }

  // Its kind's outcomes, tried once over a left-over of each key.
  const Kind* kindOf(std::size_t i) {
    const auto k = static_cast<std::size_t>(part_.editedKind[i]);
    if (kinds_.size() <= k) {
      if (!holding_.take(sizeof(std::optional<Kind>) * (part_.editedKindValue.size()))) {
        return nullptr;
      }
      kinds_.resize(part_.editedKindValue.size());
    }
    if (kinds_[k]) return &*kinds_[k];
    Kind kind;
    const std::size_t whole = editedFrom_ + i;
    kind.against = builtAgainstOf(edited_[whole]);
    if (!keyAll(kind.against)) return nullptr;
    const Keys& keys = keys_[static_cast<std::size_t>(kind.against)];
    if (!holding_.take(sizeof(int) * keys.first.size())) return nullptr;
    std::unordered_map<std::string, int> numbered;
    const auto number = [&](const Partner& partner) -> std::optional<int> {
      std::optional<std::string> outcome = outcomes_.of(whole, partner);
      if (!outcome) return std::nullopt;
      if (!holding_.take(64 + outcome->size())) return std::nullopt;
      return numbered.try_emplace(std::move(*outcome), static_cast<int>(numbered.size()))
          .first->second;
    };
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
    kinds_[k] = std::move(kind);
    return &*kinds_[k];
  }

  const ReadingPart& part_;
  std::size_t editedFrom_;
  std::size_t storedFrom_;
  const std::vector<JsonNode>& edited_;
  StoredOutcomes& outcomes_;
  HeldBytes& holding_;
  bool someNew_;
  std::array<Keys, 6> keys_;
  std::vector<std::optional<Kind>> kinds_;
};

// Gives edited element i (of the stretch) a partner for each outcome it has over `candidates`
// (left-overs of the stretch, and ElementPair::kNew), the nearest of each: one where they all
// store it alike.
bool giveCandidates(std::size_t i, const std::vector<std::size_t>& candidates, Outcomes& outcomes,
                    std::size_t editedFrom, ArrayPartners& partners, ReadingBudget& budget) {
  std::unordered_map<int, std::size_t> nearest;
  const auto distance = [i](std::size_t j) {
    if (j == ElementPair::kNew) return ElementPair::kNew;
    return j > i ? j - i : i - j;
  };
  std::size_t first = ElementPair::kNew;
  for (const std::size_t j : candidates) {
    const std::optional<int> outcome = outcomes.of(i, j);
    if (!outcome) return false;
    const auto [found, added] = nearest.try_emplace(*outcome, j);
    if (!added && distance(j) < distance(found->second)) found->second = j;
    if (first == ElementPair::kNew || distance(j) < distance(first)) first = j;
  }
  if (nearest.empty()) return false;
  const std::size_t whole = editedFrom + i;
  partners.fix(whole, outcomes.partnerOf(first));
  for (const auto& [outcome, j] : nearest) {
    if (!partners.options[whole].add(outcomes.partnerOf(j), &budget)) return false;
  }
  return true;
}

}  // namespace

bool readPastTheBound(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                      const std::vector<JsonNode>& edited, StoredOutcomes& outcomes,
                      ArrayPartners& partners, ReadingBudget& budget) {
  const std::size_t n = part.editedCount();
  const std::size_t m = part.storedCount();
  std::size_t leftOvers = 0;
  for (std::size_t j = 0; j < m; ++j) {
    const Role role = part.storedRole[j];
    const auto v = static_cast<std::size_t>(part.storedValue[j]);
    if (role == Role::kContested || (role == Role::kKept && !part.storedAlike[v])) return false;
    if (role == Role::kUnmatched) ++leftOvers;
  }
  std::size_t changed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (part.editedRole[i] == Role::kContested) return false;
    if (part.editedRole[i] == Role::kUnmatched) ++changed;
  }
  HeldBytes holding(budget);
  if (!holding.take(sizeof(std::uint32_t) * m)) return false;
  const bool someNew = changed > leftOvers;
  Outcomes outcomesOf(part, editedFrom, storedFrom, edited, outcomes, holding, someNew);

  // Kept elements store their bytes; changed ones that store alike over every partner need no
  // run; the others are asked of the longest runs.
  std::vector<std::size_t> asked;
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::size_t>(part.editedValue[i]);
    if (part.editedRole[i] == Role::kKept) {
      const auto kind = static_cast<std::size_t>(part.storedKindOfValue[v]);
      partners.keep(editedFrom + i, storedFrom + part.storedKindFirst[kind]);
      continue;
    }
    if (outcomesOf.leftOvers.empty()) {
      partners.fix(editedFrom + i, Partner{});
      continue;
    }
    const std::optional<std::size_t> count = outcomesOf.countOf(i);
    if (!count) return false;
    if (*count == 1) {
      partners.fix(editedFrom + i, outcomesOf.partnerOf(outcomesOf.leftOvers.front()));
    } else {
      asked.push_back(i);
    }
  }
  if (asked.empty()) return true;

  // Elements pair in a run where they show one value, or where one is changed and the other
  // left over.
  const auto changedSymbol = static_cast<int>(part.valueCount());
  std::vector<int> editedSymbol(n);
  std::vector<int> storedSymbol(m);
  if (!holding.take(sizeof(int) * (n + m) + sizeof(std::size_t) * (2 * m + 1))) {
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    editedSymbol[i] = part.editedRole[i] == Role::kKept ? part.editedValue[i] : changedSymbol;
  }
  for (std::size_t j = 0; j < m; ++j)
    storedSymbol[j] = part.storedRole[j] == Role::kKept ? part.storedValue[j] : changedSymbol;
  LongestRuns runs(editedSymbol, storedSymbol, part.valueCount() + 1, budget);
  if (!runs.read(asked)) return false;
  std::vector<std::size_t> every(outcomesOf.leftOvers.begin(), outcomesOf.leftOvers.end());
  if (someNew) every.push_back(ElementPair::kNew);
  std::vector<std::size_t> paired;
  for (const RunPlaces& places : runs.places()) {
    // An element in every longest run stands for what they pair it with.
    if (!places.setAside) {
      if (places.pairedWith.empty()) return false;
      paired.assign(places.pairedWith.begin(), places.pairedWith.end());
    }
    if (!giveCandidates(places.edited, places.setAside ? every : paired, outcomesOf, editedFrom,
                        partners, budget)) {
      return false;
    }
  }
  return true;
}

}  // namespace zanfo::document_editor

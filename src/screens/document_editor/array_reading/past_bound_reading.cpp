#include "screens/document_editor/array_reading/past_bound_reading.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "screens/document_editor/array_reading/longest_runs.h"
#include "screens/document_editor/array_reading/reading_work.h"

namespace zanfo::document_editor {
namespace {

// What an outcome found for an element holds.
constexpr std::size_t kEntryBytes = 32;

// How much telling apart (LongestRuns::apart) may step through, in words of bit rows: this many
// times what reading the runs took, and this many besides. Past it, the partners are not known
// within the bounds.
constexpr std::uint64_t kApartWorkOverRuns = 8;
constexpr std::uint64_t kApartWorkBesides = std::uint64_t{1} << 22;

// An asked element's partners as they are found: for each outcome, the nearest stored element (or
// new) that gives it, and the nearest of all, which stands for them where they agree. What it
// holds is taken from the budget and given back when it goes.
class FoundPartners {
 public:
  FoundPartners(std::size_t edited, ReadingBudget& budget) : edited_(edited), held_(budget) {}

  bool seen(int outcome) const {
    for (const auto& [o, j] : nearest_) {
      if (o == outcome) return true;
    }
    return false;
  }
  std::size_t outcomes() const { return nearest_.size(); }

  // False past the budget.
  bool add(int outcome, std::size_t j) {
    if (first_ == kNone || distance(j) < distance(first_)) first_ = j;
    for (auto& [o, nearest] : nearest_) {
      if (o != outcome) continue;
      if (distance(j) < distance(nearest)) nearest = j;
      return true;
    }
    if (!held_.take(kEntryBytes)) return false;
    nearest_.emplace_back(outcome, j);
    return true;
  }

  // Puts them among the partners of the whole arrays; false where none was found, or past the
  // budget.
  bool give(LeftOverOutcomes& overLeftOvers, Partner::Kind kind, std::size_t editedFrom,
            std::size_t storedFrom, ArrayPartners& partners) const {
    if (first_ == kNone) return false;
    const auto partnerOf = [&](std::size_t j) {
      return kind == Partner::Kind::kKept ? Partner{kind, storedFrom + j}
                                          : overLeftOvers.partnerOf(j);
    };
    const std::size_t whole = editedFrom + edited_;
    partners.fix(whole, partnerOf(first_));
    for (const auto& [outcome, j] : nearest_) {
      if (!partners.options[whole].add(partnerOf(j), &held_.budget())) return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t kNone = SIZE_MAX - 1;

  std::size_t distance(std::size_t j) const {
    if (j == ElementPair::kNew) return ElementPair::kNew;
    return j > edited_ ? j - edited_ : edited_ - j;
  }

  std::size_t edited_;
  HeldBytes held_;
  std::vector<std::pair<int, std::size_t>> nearest_;
  std::size_t first_ = kNone;
};

enum class Visited : std::uint8_t { kGoOn, kEnough, kFailed };

// Visits places (ascending) nearest to `near` first, until a visit answers kEnough; false where one
// answers kFailed.
template <typename Visit>
bool visitNearestFirst(std::span<const std::uint32_t> places, std::size_t near,
                       const Visit& visit) {
  auto right = static_cast<std::size_t>(
      std::lower_bound(places.begin(), places.end(), static_cast<std::uint32_t>(near)) -
      places.begin());
  std::size_t left = right;
  while (left > 0 || right < places.size()) {
    const bool takeLeft =
        right == places.size() || (left > 0 && near - places[left - 1] <= places[right] - near);
    const Visited visited = visit(takeLeft ? places[--left] : places[right++]);
    if (visited != Visited::kGoOn) return visited == Visited::kEnough;
  }
  return true;
}

// The partners of each asked element in the readings with the fewest moves, from the longest
// runs: the stored elements some longest run pairs it with, and where some run leaves it outside,
// each element of its symbol that such a run leaves outside too (and new, where changed
// elements outnumber left-overs).
class AskedPartners {
 public:
  AskedPartners(const ReadingPart& part, LeftOverOutcomes& overLeftOvers, LongestRuns& runs,
                const std::vector<int>& editedSymbol, bool someNew)
      : part_(part),
        overLeftOvers_(overLeftOvers),
        runs_(runs),
        editedSymbol_(editedSymbol),
        someNew_(someNew),
        mostWords_(runs.wordsStepped() * (kApartWorkOverRuns + 1) + kApartWorkBesides) {}

  // False where an outcome could not be tried, past the budget, or past the work of telling
  // apart.
  bool find(const RunPlaces& places, FoundPartners& found) {
    const std::size_t i = places.edited;
    const bool kept = part_.editedRole[i] == Role::kKept;
    for (const std::uint32_t j : places.pairedWith) {
      const std::optional<int> outcome = outcomeOf(i, j);
      if (!outcome || !found.add(*outcome, j)) return false;
    }
    if (!places.setAside) return true;
    if (!kept && someNew_) {
      const std::optional<int> outcome = overLeftOvers_.of(i, ElementPair::kNew);
      if (!outcome || !found.add(*outcome, ElementPair::kNew)) return false;
    }
    // Only an element that would store something not yet found is told apart from it.
    const std::optional<std::size_t> count = kept ? std::nullopt : overLeftOvers_.countOf(i);
    return visitNearestFirst(runs_.placesOf(editedSymbol_[i]), i, [&](std::size_t j) {
      if (count && found.outcomes() == *count) return Visited::kEnough;
      ++visits_;
      const std::optional<int> outcome = outcomeOf(i, j);
      if (!outcome) return Visited::kFailed;
      if (found.seen(*outcome)) return Visited::kGoOn;
      if (runs_.wordsStepped() + visits_ > mostWords_) return Visited::kFailed;
      const std::optional<bool> apart = runs_.apart(i, j);
      if (!apart || (*apart && !found.add(*outcome, j))) return Visited::kFailed;
      return Visited::kGoOn;
    });
  }

 private:
  // What element i stores over stored element j: a kept one that element's bytes (its kind), a
  // changed one what it is built as.
  std::optional<int> outcomeOf(std::size_t i, std::size_t j) {
    if (part_.editedRole[i] == Role::kKept) return part_.storedKind[j];
    return overLeftOvers_.of(i, j);
  }

  const ReadingPart& part_;
  LeftOverOutcomes& overLeftOvers_;
  LongestRuns& runs_;
  const std::vector<int>& editedSymbol_;
  bool someNew_;
  std::uint64_t mostWords_;
  std::uint64_t visits_ = 0;
};

}  // namespace

bool readPastTheBound(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                      const std::vector<platform::JsonNode>& edited, StoredOutcomes& outcomes,
                      ArrayPartners& partners, ReadingBudget& budget) {
  const std::size_t n = part.editedCount();
  const std::size_t m = part.storedCount();
  std::size_t leftOvers = 0;
  for (std::size_t j = 0; j < m; ++j) {
    if (part.storedRole[j] == Role::kContested) return false;
    if (part.storedRole[j] == Role::kUnmatched) ++leftOvers;
  }
  std::size_t changed = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (part.editedRole[i] == Role::kContested) return false;
    if (part.editedRole[i] == Role::kUnmatched) ++changed;
  }
  HeldBytes held(budget);
  const bool someNew = changed > leftOvers;
  LeftOverOutcomes overLeftOvers(part, editedFrom, storedFrom, edited, outcomes, held, someNew,
                                 SIZE_MAX);
  // The elements asked of the runs, and each element's symbol for them.
  if (!overLeftOvers.ready() || !held.take(sizeof(std::size_t) * n + sizeof(int) * (n + m))) {
    return false;
  }

  // Kept elements of a value whose stored elements are alike store their bytes, and changed ones
  // that store alike over every partner need no run; the others are asked of the longest runs.
  std::vector<std::size_t> asked;
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::size_t>(part.editedValue[i]);
    if (part.editedRole[i] == Role::kKept) {
      if (!part.storedAlike[v]) {
        asked.push_back(i);
      } else {
        const auto kind = static_cast<std::size_t>(part.storedKindOfValue[v]);
        partners.keep(editedFrom + i, storedFrom + part.storedKindFirst[kind]);
      }
      continue;
    }
    if (leftOvers == 0) {
      partners.fix(editedFrom + i, Partner{});
      continue;
    }
    const std::optional<std::size_t> count = overLeftOvers.countOf(i);
    if (!count) return false;
    if (*count == 1) {
      partners.fix(editedFrom + i, overLeftOvers.partnerOf(overLeftOvers.leftOvers().front()));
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
  for (std::size_t i = 0; i < n; ++i) {
    editedSymbol[i] = part.editedRole[i] == Role::kKept ? part.editedValue[i] : changedSymbol;
  }
  for (std::size_t j = 0; j < m; ++j)
    storedSymbol[j] = part.storedRole[j] == Role::kKept ? part.storedValue[j] : changedSymbol;
  LongestRuns runs(editedSymbol, storedSymbol, part.valueCount() + 1, budget);
  bool read = runs.read(asked);
  AskedPartners asking(part, overLeftOvers, runs, editedSymbol, someNew);
  for (std::size_t k = 0; k < runs.places().size() && read; ++k) {
    const RunPlaces& places = runs.places()[k];
    FoundPartners found(places.edited, budget);
    read = asking.find(places, found) &&
           found.give(overLeftOvers,
                      part.editedRole[places.edited] == Role::kKept ? Partner::Kind::kKept
                                                                    : Partner::Kind::kReplaced,
                      editedFrom, storedFrom, partners);
  }
  readingWork().runWords += runs.wordsStepped();
  return read;
}

}  // namespace zanfo::document_editor

#include "screens/document_editor/array_reading/past_bound_reading.h"

#include <optional>
#include <unordered_map>

#include "screens/document_editor/array_reading/longest_runs.h"
#include "screens/document_editor/array_reading/reading_work.h"

namespace zanfo::document_editor {
namespace {

// What an entry of a map of outcomes holds, with the map's own.
constexpr std::size_t kEntryBytes = 64;

// Gives edited element i (of the stretch) a partner for each outcome it has over `candidates`
// (left-overs of the stretch, and ElementPair::kNew), the nearest of each: one where they all
// store it alike.
bool giveCandidates(std::size_t i, const std::vector<std::size_t>& candidates,
                    LeftOverOutcomes& outcomes, std::size_t editedFrom, ArrayPartners& partners,
                    HeldBytes& held) {
  const std::optional<std::size_t> count = outcomes.countOf(i);
  HeldBytes nearestBytes(held.budget());
  if (!count || !nearestBytes.take(kEntryBytes * *count)) return false;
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
    if (!partners.options[whole].add(outcomes.partnerOf(j), &held.budget())) return false;
  }
  return true;
}

}  // namespace

bool readPastTheBound(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                      const std::vector<platform::JsonNode>& edited, StoredOutcomes& outcomes,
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
  HeldBytes held(budget);
  const bool someNew = changed > leftOvers;
  LeftOverOutcomes overLeftOvers(part, editedFrom, storedFrom, edited, outcomes, held, someNew,
                                 SIZE_MAX);
  // The changed elements asked of the runs; each element's symbol for them; the candidates of
  // an element some run leaves outside, and of one it pairs.
  if (!overLeftOvers.ready() ||
      !held.take(sizeof(std::size_t) * (changed + 2 * leftOvers + 1) + sizeof(int) * (n + m))) {
    return false;
  }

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
  const bool read = runs.read(asked);
  readingWork().runWords += runs.wordsStepped();
  if (!read) return false;
  std::vector<std::size_t> every(overLeftOvers.leftOvers().begin(),
                                 overLeftOvers.leftOvers().end());
  if (someNew) every.push_back(ElementPair::kNew);
  std::vector<std::size_t> paired;
  for (const RunPlaces& places : runs.places()) {
    // An element in every longest run stands for what they pair it with.
    if (!places.setAside) {
      if (places.pairedWith.empty()) return false;
      paired.assign(places.pairedWith.begin(), places.pairedWith.end());
    }
    if (!giveCandidates(places.edited, places.setAside ? every : paired, overLeftOvers, editedFrom,
                        partners, held)) {
      return false;
    }
  }
  return true;
}

}  // namespace zanfo::document_editor

#include "screens/document_editor/array_reading/fixed_outcomes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "screens/document_editor/built_against.h"

namespace zanfo::document_editor {
namespace {

// The most outcomes one edited element may have over the readings before a search tells the
// best ones.
constexpr std::size_t kMostFixedKeys = 8;

}  // namespace

bool readByCounts(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                  const std::vector<platform::JsonNode>& edited, StoredOutcomes& outcomes,
                  ArrayPartners& partners) {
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
  const bson_type_t newNumberType = outcomes.trials().newNumberType;
  std::map<BuiltAgainst, std::map<std::string, std::size_t>> leftOverKeys;
  const auto keysOf = [&](BuiltAgainst against) -> const std::map<std::string, std::size_t>& {
    auto [found, added] = leftOverKeys.try_emplace(against);
    if (added) {
      for (const std::size_t j : leftOvers) {
        bson_iter_t element;
        if (!outcomes.stored().at(j, element)) continue;
        found->second.try_emplace(builtAgainstKey(against, &element, newNumberType), j);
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
      const BuiltAgainst against = builtAgainstOf(edited[whole]);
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
      if (!outcomes.same(whole, ways[0], ways[w])) return false;
    }
    partner = ways[0];
  }
  for (std::size_t i = 0; i < n; ++i)
    partners.fix(editedFrom + i, *chosen[static_cast<std::size_t>(part.editedKind[i])]);
  return true;
}

}  // namespace zanfo::document_editor

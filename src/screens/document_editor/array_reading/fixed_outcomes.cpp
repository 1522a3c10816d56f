#include "screens/document_editor/array_reading/fixed_outcomes.h"

#include <optional>

namespace zanfo::document_editor {
namespace {

// The most outcomes one edited element may have over the readings before a search tells the
// best ones.
constexpr std::size_t kMostFixedKeys = 8;

}  // namespace

bool readByCounts(const ReadingPart& part, std::size_t editedFrom, std::size_t storedFrom,
                  const std::vector<platform::JsonNode>& edited, StoredOutcomes& outcomes,
                  ArrayPartners& partners) {
  HeldBytes held(partners.held.budget());
  LeftOverOutcomes overLeftOvers(part, editedFrom, storedFrom, edited, outcomes, held,
                                 part.editedCount() > part.storedCount(), kMostFixedKeys);
  if (!overLeftOvers.ready() ||
      !held.take(sizeof(std::optional<Partner>) * part.editedKindValue.size())) {
    return false;
  }
  // Each kind of edited element is decided once: its elements are typed alike, so each of them
  // stores what the first does, over the same stored values.
  std::vector<std::optional<Partner>> chosen(part.editedKindValue.size());
  for (std::size_t i = 0; i < part.editedCount(); ++i) {
    std::optional<Partner>& partner = chosen[static_cast<std::size_t>(part.editedKind[i])];
    if (partner) continue;
    const auto v = static_cast<std::size_t>(part.editedValue[i]);
    if (part.editedRole[i] != Role::kUnmatched) {
      // Kept with a stored element of its value: stored elements of two kinds store differently.
      if (!part.storedAlike[v]) return false;
      const auto kind = static_cast<std::size_t>(part.storedKindOfValue[v]);
      partner = Partner{Partner::Kind::kKept, storedFrom + part.storedKindFirst[kind]};
    }
    if (part.editedRole[i] != Role::kKept) {
      // Changed: over every left-over, and new where some element is, it stores alike, and as
      // it does kept.
      if (overLeftOvers.countOf(i) != std::optional<std::size_t>(1)) return false;
      const std::vector<std::uint32_t>& leftOvers = overLeftOvers.leftOvers();
      const Partner changed =
          overLeftOvers.partnerOf(leftOvers.empty() ? ElementPair::kNew : leftOvers.front());
      if (partner && !outcomes.same(editedFrom + i, *partner, changed)) return false;
      if (!partner) partner = changed;
    }
  }
  for (std::size_t i = 0; i < part.editedCount(); ++i)
    partners.fix(editedFrom + i, *chosen[static_cast<std::size_t>(part.editedKind[i])]);
  return true;
}

}  // namespace zanfo::document_editor

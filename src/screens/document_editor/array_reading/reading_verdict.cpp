#include "screens/document_editor/array_reading/reading_verdict.h"

#include <algorithm>
#include <optional>

#include "screens/document_editor/array_reading/refusal_words.h"

namespace zanfo::document_editor {
namespace {

ElementPairing pairingOf(const std::vector<Partner>& partners) {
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

}  // namespace

ElementPairing verdictOf(ArrayPartners& partners, StoredOutcomes& outcomes, std::size_t keptInAll,
                         std::size_t storedCount, const std::vector<int>& storedKind) {
  const std::size_t n = partners.one.size();
  // The first element whose best readings store it differently, and two of them.
  std::optional<UntoldElement> untold;
  for (std::size_t i = 0; i < n && !untold; ++i) {
    const PartnerOptions& options = partners.options[i];
    for (std::size_t w = 1; w < options.size(); ++w) {
      if (outcomes.same(i, options[0], options[w])) continue;
      const std::optional<std::string> first = outcomes.of(i, options[0]);
      const std::optional<std::string> second = outcomes.of(i, options[w]);
      if (!first || !second) return ElementPairing{{}, tooManyChangesWords(i, i + 1, 0, 0)};
      untold = UntoldElement{i, options[0], options[w], *first, *second};
      break;
    }
  }
  if (!untold) return pairingOf(partners.one);
  // Typed anew, every element new.
  if (keptInAll == 0 && n != storedCount) return ElementPairing{std::vector<ElementPair>(n), {}};
  // Where a best reading cannot store an element at all, why says more than which: the reading
  // at hand where it refuses one (it keeps the earlier of alike elements, so a copy typed after
  // its original is the one named), else a reading built as far as the first element that some
  // best reading refuses.
  const auto refuses = [&](std::size_t i, const Partner& partner) {
    const std::optional<std::string> outcome = outcomes.of(i, partner);
    return outcome && isRefusedOutcome(*outcome);
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (refuses(i, partners.one[i])) return pairingOf(partners.one);
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (const Partner& partner : partners.options[i]) {
      if (!refuses(i, partner)) continue;
      partners.one[i] = partner;
      return pairingOf(partners.one);
    }
  }
  const PartnerOptions& options = partners.options[untold->edited];
  const bool lookAlikes = std::all_of(options.begin(), options.end(), [](const Partner& p) {
    return p.kind == Partner::Kind::kKept;
  });
  return ElementPairing{{}, untoldWords(std::move(*untold), storedKind, lookAlikes)};
}

}  // namespace zanfo::document_editor

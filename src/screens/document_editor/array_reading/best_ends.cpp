#include "screens/document_editor/array_reading/best_ends.h"

#include <algorithm>

namespace zanfo::document_editor {
namespace {

// What an end holds besides its elements set aside and their partners, and what each of those
// takes, as the budget counts them.
constexpr std::size_t kEndBytes = 256;
constexpr std::size_t kEntryBytes = 32;

std::size_t bytesOf(const SetAside& aside, const SetAsidePairing& pairing) {
  std::size_t entries = aside.edited.size() + aside.stored.size();
  for (const auto& partners : pairing.one)
    entries += partners.size();
  for (const auto& partners : pairing.options)
    entries += partners.size();
  return kEndBytes + kEntryBytes * entries;
}

}  // namespace

BestEnds::BestEnds(const ReadingPart& part, ReadingKeys& keys, ReadingBudget& budget)
    : part_(part), keys_(keys), budget_(budget) {}

std::optional<bool> BestEnds::find(const ReadingRow& last, std::size_t column) {
  std::optional<std::int32_t> fewest;
  for (std::size_t k = last.begin(column); k < last.end(column); ++k) {
    const ReadingWay& end = last.way(k);
    if ((!fewest || end.outside < *fewest) && keys_.complete(end.key)) fewest = end.outside;
  }
  if (!fewest) return false;
  std::optional<std::int64_t> most;
  for (std::size_t k = last.begin(column); k < last.end(column); ++k) {
    const ReadingWay& end = last.way(k);
    if (end.outside != *fewest || !keys_.complete(end.key)) continue;
    End best{end.key, keys_.setAsideAt(end.key), {}, {}};
    best.pairing = pairSetAside(part_, best.aside);
    if (best.pairing.pastTheBound) return std::nullopt;
    const std::int64_t common = end.common + best.pairing.inCommon;
    if (most && common < *most) continue;
    if (!most || common > *most) {
      ends_.clear();
      endOf_.clear();
    }
    if (!take(bytesOf(best.aside, best.pairing))) return std::nullopt;
    most = common;
    endOf_[end.key] = ends_.size();
    ends_.push_back(std::move(best));
  }
  return classify();
}

std::optional<bool> BestEnds::classify() {
  std::map<std::vector<std::size_t>, std::size_t> kinds;
  kindOfEnd_.clear();
  kindEnd_.clear();
  for (std::size_t e = 0; e < ends_.size(); ++e) {
    // What an element set aside may stand for differs from end to end only for the kinds an end
    // pairs, and for a value standing more often edited whether one may be kept.
    std::vector<int> editedKinds = keys_.keptWhenAsideKinds(ends_[e].key);
    for (const auto& [kind, count] : ends_[e].aside.edited)
      editedKinds.push_back(kind);
    std::sort(editedKinds.begin(), editedKinds.end());
    editedKinds.erase(std::unique(editedKinds.begin(), editedKinds.end()), editedKinds.end());
    // For each such kind: the kind, then its partners in order.
    std::vector<std::size_t> signature;
    for (const int kind : editedKinds) {
      std::vector<std::pair<std::size_t, std::size_t>> partners;
      for (const Partner& partner : optionsOf(e, kind))
        partners.emplace_back(static_cast<std::size_t>(partner.kind), partner.stored);
      if (partners.empty()) continue;
      std::sort(partners.begin(), partners.end());
      signature.push_back(static_cast<std::size_t>(kind));
      signature.push_back(partners.size());
      for (const auto& [how, stored] : partners) {
        signature.push_back(how);
        signature.push_back(stored);
      }
    }
    if (budget_.spent()) return std::nullopt;
    const auto found = kinds.find(signature);
    if (found != kinds.end()) {
      kindOfEnd_.push_back(found->second);
      continue;
    }
    if (kindEnd_.size() == kMostKinds ||
        !take(kEndBytes + signature.size() * sizeof(std::size_t))) {
      return std::nullopt;
    }
    kinds.emplace(std::move(signature), kindEnd_.size());
    kindOfEnd_.push_back(kindEnd_.size());
    kindEnd_.push_back(e);
  }
  return true;
}

std::optional<std::size_t> BestEnds::kindOf(std::uint32_t key) const {
  const auto found = endOf_.find(key);
  if (found == endOf_.end()) return std::nullopt;
  return kindOfEnd_[found->second];
}

const std::vector<Partner>* BestEnds::firstPartners(int editedKind) const {
  const End& end = ends_.front();
  for (std::size_t entry = 0; entry < end.aside.edited.size(); ++entry) {
    if (end.aside.edited[entry].first == editedKind) return &end.pairing.one[entry];
  }
  return nullptr;
}

const PartnerOptions& BestEnds::optionsOf(std::size_t e, int editedKind) {
  End& end = ends_[e];
  auto [found, added] = end.optionsOfKind.try_emplace(editedKind);
  if (!added) return found->second;
  PartnerOptions& options = found->second;
  if (keys_.keptWhenAside(end.key, editedKind)) addPartner(options, keptOfOneKind(editedKind));
  for (std::size_t entry = 0; entry < end.aside.edited.size(); ++entry) {
    if (end.aside.edited[entry].first != editedKind) continue;
    for (const Partner& partner : end.pairing.options[entry])
      addPartner(options, partner);
  }
  // Counted where it is made; a budget spent shows in the next take's refusal.
  (void)take(kEntryBytes * (options.size() + 1));
  return options;
}

Partner BestEnds::keptOfOneKind(int editedKind) const {
  const auto value =
      static_cast<std::size_t>(part_.editedKindValue[static_cast<std::size_t>(editedKind)]);
  return Partner{Partner::Kind::kKept,
                 part_.storedKindFirst[static_cast<std::size_t>(part_.storedKindOfValue[value])]};
}

}  // namespace zanfo::document_editor

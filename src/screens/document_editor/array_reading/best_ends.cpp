#include "screens/document_editor/array_reading/best_ends.h"

#include <algorithm>

namespace zanfo::document_editor {
namespace {

// What an end holds besides its elements set aside and their partners, and what each of those
// takes, as the budget counts them.
constexpr std::size_t kEndBytes = 256;
constexpr std::size_t kEntryBytes = 32;

}  // namespace

BestEnds::BestEnds(const ReadingPart& part, ReadingKeys& keys, ReadingBudget& budget)
    : part_(part), keys_(keys), held_(budget) {}

std::optional<BestEnds::End> BestEnds::endAt(std::uint32_t key) {
  End end{key, keys_.setAsideAt(key), {}, {}, 0};
  std::size_t size = 0;  // the elements set aside, rows and columns of the pairing
  for (const auto& entries : {end.aside.edited, end.aside.stored}) {
    for (const auto& [kind, count] : entries)
      size += count;
  }
  // The pairing keeps a partner for each element and, for each edited entry, one for each stored
  // entry or none at most; while it pairs, a weight and a partner for each two entries and the
  // assignment's table of size^2 with its links (best_assignment.h).
  const std::size_t entries = end.aside.edited.size() * (end.aside.stored.size() + 2);
  end.bytes = kEndBytes + kEntryBytes * (entries + size);
  const std::size_t work = kEntryBytes * entries + 16 * size * size + 256 * size;
  if (!held_.take(end.bytes + work)) return std::nullopt;
  end.pairing = pairSetAside(part_, end.aside);
  held_.giveBack(work);
  if (end.pairing.pastTheBound) return std::nullopt;
  return end;
}

std::optional<bool> BestEnds::find(const ReadingRow& last, std::size_t column) {
  std::optional<std::int32_t> fewest;
  for (std::size_t k = last.begin(column); k < last.end(column); ++k) {
    const ReadingWay& end = last.way(k);
    if ((!fewest || end.outside < *fewest) && keys_.complete(end.key)) fewest = end.outside;
  }
  if (!fewest) return false;
  std::optional<std::int64_t> most;
  for (std::size_t k = last.begin(column); k < last.end(column); ++k) {
    const ReadingWay& way = last.way(k);
    if (way.outside != *fewest || !keys_.complete(way.key)) continue;
    std::optional<End> best = endAt(way.key);
    if (!best) return std::nullopt;
    const std::int64_t common = way.common + best->pairing.inCommon;
    if (most && common < *most) {
      held_.giveBack(best->bytes);
      continue;
    }
    if (!most || common > *most) {
      for (const End& worse : ends_)
        held_.giveBack(worse.bytes);
      ends_.clear();
      endOf_.clear();
    }
    most = common;
    endOf_[way.key] = ends_.size();
    ends_.push_back(std::move(*best));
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
    if (held_.budget().spent()) return std::nullopt;
    const auto found = kinds.find(signature);
    if (found != kinds.end()) {
      kindOfEnd_.push_back(found->second);
      continue;
    }
    if (kindEnd_.size() == kMostKinds ||
        !held_.take(kEndBytes + signature.size() * sizeof(std::size_t))) {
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
  if (const auto found = end.optionsOfKind.find(editedKind); found != end.optionsOfKind.end()) {
    return found->second;
  }
  const bool keptWhenAside = keys_.keptWhenAside(end.key, editedKind);
  std::size_t most = keptWhenAside ? 1 : 0;
  for (std::size_t entry = 0; entry < end.aside.edited.size(); ++entry) {
    if (end.aside.edited[entry].first == editedKind) most += end.pairing.options[entry].size();
  }
  // Where the budget has no room, none: the budget is spent, and the reading refuses.
  static const PartnerOptions kNone;
  if (!held_.take(kEntryBytes * (most + 1))) return kNone;
  end.bytes += kEntryBytes * (most + 1);
  PartnerOptions& options = end.optionsOfKind[editedKind];
  if (keptWhenAside) (void)options.add(keptOfOneKind(editedKind), nullptr);
  for (std::size_t entry = 0; entry < end.aside.edited.size(); ++entry) {
    if (end.aside.edited[entry].first != editedKind) continue;
    for (const Partner& partner : end.pairing.options[entry])
      (void)options.add(partner, nullptr);
  }
  return options;
}

Partner BestEnds::keptOfOneKind(int editedKind) const {
  const auto value =
      static_cast<std::size_t>(part_.editedKindValue[static_cast<std::size_t>(editedKind)]);
  return Partner{Partner::Kind::kKept,
                 part_.storedKindFirst[static_cast<std::size_t>(part_.storedKindOfValue[value])]};
}

}  // namespace zanfo::document_editor

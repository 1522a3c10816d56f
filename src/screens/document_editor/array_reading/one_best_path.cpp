/*
 * Traces one way back from the last row to the start and writes a partner for each edited element
 * it pairs into best.one. The constructor picks the end to start from; follow then takes the
 * blocks of rows from the last to the first, with the row, column and way carried from one call to
 * the next. pairAside comes after the whole path is followed, since it needs the full list of
 * elements set aside.
 */
#include "screens/document_editor/array_reading/one_best_path.h"

#include <map>

namespace zanfo::document_editor {

OneBestPath::OneBestPath(const ReadingPart& part, const ReadingBand& band, BestEnds& ends,
                         const ReadingRow& last)
    : part_(part), band_(band), ends_(ends), row_(band.n), column_(band.columnOf(band.n, band.m)) {
  for (std::size_t k = last.begin(column_); k < last.end(column_); ++k) {
    if (last.way(k).key == ends.firstKey()) way_ = k;
  }
}

int OneBestPath::rank(WayLink::Step step) {
  switch (step) {
    case WayLink::Step::kEditedAside:
      return 0;
    case WayLink::Step::kStoredAside:
      return 1;
    case WayLink::Step::kPair:
      return 2;
  }
  return 2;
}

void OneBestPath::follow(const std::vector<ReadingRow>& rows, std::int64_t first, bool toTheStart,
                         BestReadings& best) {
  const std::size_t startColumn = band_.columnOf(0, 0);
  // Row `first` is reached but its links are not read, so the next call's rows must include it.
  // With toTheStart, `first` must be 0, and stored elements may still be set aside along row 0.
  while (row_ > first || (toTheStart && (row_ > 0 || column_ != startColumn))) {
    const std::int64_t i = row_;
    const ReadingRow& row = rows[static_cast<std::size_t>(i - first)];
    const std::int64_t j = band_.placeAt(i, column_);
    // Such a row pairs straight down the diagonal: the column and the way's index hold for the row
    // above too.
    if (row.followsAbove) {
      best.one[static_cast<std::size_t>(i - 1)] =
          part_.partnerOf(Partner::Kind::kKept, static_cast<std::size_t>(j - 1));
      --row_;
      continue;
    }
    const WayLink* chosen = nullptr;
    for (std::uint32_t l = row.firstLink(way_); l != WayLink::kNone; l = row.link(l).next) {
      const WayLink& link = row.link(l);
      // The strict comparison keeps the first link among those of equal rank.
      if (chosen == nullptr || rank(link.step()) < rank(chosen->step())) chosen = &link;
    }
    if (chosen == nullptr) break;  // cannot happen: every way but the start's has a link
    way_ = chosen->from();
    switch (chosen->step()) {
      case WayLink::Step::kEditedAside:
        aside_.push_back(static_cast<std::size_t>(i - 1));
        --row_;
        // One row up, the same stored place lies one column further on.
        ++column_;
        break;
      case WayLink::Step::kStoredAside:
        --column_;
        break;
      case WayLink::Step::kPair: {
        const auto edited = static_cast<std::size_t>(i - 1);
        const auto stored = static_cast<std::size_t>(j - 1);
        const bool kept = part_.editedValue[edited] == part_.storedValue[stored];
        best.one[edited] =
            part_.partnerOf(kept ? Partner::Kind::kKept : Partner::Kind::kReplaced, stored);
        --row_;
        break;
      }
    }
  }
}

bool OneBestPath::pairAside(BestReadings& best) const {
  std::map<int, std::vector<std::size_t>> byKind;
  // Reversed, each kind's elements come out ascending.
  for (auto at = aside_.rbegin(); at != aside_.rend(); ++at)
    byKind[part_.asideKindOf(*at)].push_back(*at);
  for (const auto& [kind, elements] : byKind) {
    const std::vector<Partner>* partners = ends_.firstPartners(kind);
    const std::size_t paired = partners == nullptr ? 0 : partners->size();
    if (paired > elements.size()) return false;  // cannot happen
    // With 5 elements and 2 partners, the first 3 are kept and the last 2 take partners 0 and 1.
    const std::size_t kept = elements.size() - paired;
    if (kept > 0 && !ends_.ofOneKind(kind)) return false;  // cannot happen
    for (std::size_t t = 0; t < elements.size(); ++t)
      best.one[elements[t]] = t < kept ? ends_.keptOfOneKind(kind) : (*partners)[t - kept];
  }
  return true;
}

}  // namespace zanfo::document_editor

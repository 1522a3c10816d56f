/*
 * Turns one row of search ways into the next, or reports that the budget or the bound on ways ran
 * out. rowAt first asks followsOnly whether the row above can simply be carried on; otherwise it
 * goes through the columns from left to right. For each place, candidates_ collects steps from the
 * row above and from the column to the left, gather merges them by key into made_, and commit
 * copies the finished row out. Both buffers are reused from row to row, so the order of columns
 * and the clearing between places matter.
 */
#include "screens/document_editor/array_reading/row_maker.h"

#include <algorithm>
#include <limits>

#include "screens/document_editor/array_reading/reading_work.h"

namespace zanfo::document_editor {
namespace {

// What an entry of the cache of what two elements have in common holds, with the table's own.
constexpr std::size_t kCommonEntryBytes = 64;

}  // namespace

// The bound on ways grows with the band: with n = 1000 and a width of 11 it is 2 * 1001 * 11 +
// 1048576 = 1070598.
RowMaker::RowMaker(const ReadingPart& part, ReadingKeys& keys, const ReadingBand& band,
                   SearchBounds bounds, std::int64_t most, ReadingBudget& budget)
    : part_(part),
      keys_(keys),
      band_(band),
      bounds_(bounds),
      most_(most),
      budget_(budget),
      candidates_(&budget),
      made_(budget),
      mostWays_(kWaysForEachPlace * (static_cast<std::size_t>(band.n) + 1) * band.width +
                kWaysBesides),
      seenAt_(&budget),
      indexOf_(&budget),
      commonBytes_(budget) {}

bool RowMaker::reaches(std::int64_t outside, std::int64_t tilted, std::int64_t i,
                       std::size_t c) const {
  const std::int16_t plain = bounds_.plain.at(i, c);
  const std::int16_t tilt = bounds_.tilted.at(i, c);
  // kFar is tested apart from the sums, so a place marked with it is refused however large most_
  // is. With most_ at 5, an outside of 3 and a plain of 2 still pass; an outside of 4 does not.
  return plain != LeastToEnd::kFar && tilt != LeastToEnd::kFar && outside + plain <= most_ &&
         tilted + tilt <= most_;
}

std::optional<std::int64_t> RowMaker::commonOf(std::size_t i, std::size_t j) {
  // Keyed by value numbers rather than places, so elements that share a value share one answer.
  // Edited value 3 and stored value 5 give 3 in the high half and 5 in the low.
  const std::uint64_t pair = (static_cast<std::uint64_t>(part_.editedValue[i]) << 32) |
                             static_cast<std::uint32_t>(part_.storedValue[j]);
  if (const auto found = common_.find(pair); found != common_.end()) return found->second;
  if (!commonBytes_.take(kCommonEntryBytes)) return std::nullopt;
  const std::optional<std::int64_t> common = part_.inCommon(i, j);
  common_.emplace(pair, common);
  return common;
}

// True only if the diagonal step keeps every way and its key unchanged and no way can branch off,
// so that the row above can serve as this one.
bool RowMaker::followsOnly(const ReadingRow& above, std::int64_t i) const {
  const std::size_t c = above.onlyColumn();
  if (c == SIZE_MAX) return false;
  const std::int64_t j = band_.placeAt(i, c);
  if (j < 1 || j > band_.m) return false;
  const auto edited = static_cast<std::size_t>(i - 1);
  const auto stored = static_cast<std::size_t>(j - 1);
  if (part_.editedValue[edited] != part_.storedValue[stored] ||
      !keys_.keepLeavesKey(edited, stored)) {
    return false;
  }
  // The two minima may come from different ways. Together they are at least as good as any real
  // way, so the tests below may turn down the shortcut needlessly but cannot miss a branch.
  std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
  std::int64_t fewestTilted = fewest;
  for (std::size_t k = 0; k < above.size(); ++k) {
    const ReadingWay& way = above.way(k);
    // Every way must go on along the diagonal.
    if (!reaches(way.outside, way.tilted, i, c)) return false;
    fewest = std::min<std::int64_t>(fewest, way.outside);
    fewestTilted = std::min<std::int64_t>(fewestTilted, way.tilted);
  }
  // None could set the edited element aside (to column c - 1) or a stored one beside it (to
  // column c + 1).
  const LeastToEnd& tilted = bounds_.tilted;
  if (c > 0 && reaches(fewest + 1, fewestTilted + tilted.costs().edited[edited], i, c - 1)) {
    return false;
  }
  return c + 1 >= band_.width || j >= band_.m ||
         !reaches(fewest + 1, fewestTilted + tilted.costs().stored[static_cast<std::size_t>(j)], i,
                  c + 1);
}

template <typename After>
bool RowMaker::offerAside(const ReadingWay& from, std::size_t k, WayLink::Step step,
                          std::int32_t cost, std::int64_t i, std::size_t c, After after) {
  const std::int32_t tilted = from.tilted + cost;
  // A step that is pruned or barred is still a success: false is kept for running out of budget,
  // which ends the search.
  if (!reaches(from.outside + 1, tilted, i, c)) return true;
  const std::uint32_t key = after(from.key);
  if (key == ReadingKeys::kBarred) return true;
  return candidates_.push_back(Candidate{{key, from.outside + 1, tilted, from.common},
                                         WayLink(static_cast<std::uint32_t>(k), step)});
}

bool RowMaker::offerFromAbove(const ReadingRow& above, std::int64_t i, std::size_t c) {
  const std::int64_t j = band_.placeAt(i, c);
  const auto edited = static_cast<std::size_t>(i - 1);
  const auto& costs = bounds_.tilted.costs();
  if (j > 0 && part_.mayPair(edited, static_cast<std::size_t>(j - 1))) {
    const auto stored = static_cast<std::size_t>(j - 1);
    const bool kept = part_.editedValue[edited] == part_.storedValue[stored];
    for (std::size_t k = above.begin(c); k < above.end(c); ++k) {
      const ReadingWay& from = above.way(k);
      // A pair, kept or replaced, adds nothing to either tally, but the bounds are those of the
      // new place and must be checked again.
      if (!reaches(from.outside, from.tilted, i, c)) continue;
      const std::uint32_t key = keys_.afterPair(from.key, edited, stored);
      if (key == ReadingKeys::kBarred) continue;
      std::int64_t common = from.common;
      if (!kept && part_.mayHaveInCommon) {
        const std::optional<std::int64_t> more = commonOf(edited, stored);
        if (!more) return false;
        common += *more;
      }
      if (!candidates_.push_back(
              Candidate{{key, from.outside, from.tilted, common},
                        WayLink(static_cast<std::uint32_t>(k), WayLink::Step::kPair)})) {
        return false;
      }
    }
  }
  // Columns move with the diagonal: if column c is place 7 in this row, it is place 6 in the row
  // above, where place 7 is column c + 1.
  if (c + 1 < band_.width) {
    for (std::size_t k = above.begin(c + 1); k < above.end(c + 1); ++k) {
      if (!offerAside(above.way(k), k, WayLink::Step::kEditedAside, costs.edited[edited], i, c,
                      [&](std::uint32_t key) { return keys_.afterEditedAside(key, edited); })) {
        return false;
      }
    }
  }
  return true;
}

std::optional<ReadingRow> RowMaker::rowAt(const ReadingRow* above, std::int64_t i, RowStore& into) {
  if (above != nullptr && followsOnly(*above, i)) {
    // The copy points to the same store as the row above and nothing is put in `into`, so that
    // store must last as long as this row.
    ReadingRow row = *above;
    row.followsAbove = true;
    return row;
  }
  made_.clear();
  if (!made_.starts.assign(band_.width + 1, 0)) return std::nullopt;
  const auto& costs = bounds_.tilted.costs();
  for (std::size_t c = 0; c < band_.width; ++c) {
    // Set before a place can be skipped, so that a skipped column gets an empty range.
    made_.starts[c] = static_cast<std::uint32_t>(made_.ways.size());
    const std::int64_t j = band_.placeAt(i, c);
    if (j < 0 || j > band_.m || bounds_.plain.at(i, c) == LeastToEnd::kFar ||
        bounds_.tilted.at(i, c) == LeastToEnd::kFar) {
      continue;
    }
    candidates_.clear();
    if (i == 0 && j == 0 &&
        !candidates_.push_back(Candidate{{}, WayLink(0, WayLink::Step::kPair), false})) {
      return std::nullopt;
    }
    if (above != nullptr && !offerFromAbove(*above, i, c)) return std::nullopt;
    // Column c - 1 of this same row is already gathered. The offers add to candidates_ and not to
    // made_, so the way passed by reference stays valid; here k counts within this row, not the
    // one above.
    if (c > 0 && j > 0) {
      const auto stored = static_cast<std::size_t>(j - 1);
      for (std::size_t k = made_.starts[c - 1]; k < made_.starts[c]; ++k) {
        if (!offerAside(made_.ways[k], k, WayLink::Step::kStoredAside, costs.stored[stored], i, c,
                        [&](std::uint32_t key) { return keys_.afterStoredAside(key, stored); })) {
          return std::nullopt;
        }
      }
    }
    if (!gather()) return std::nullopt;
  }
  made_.starts[band_.width] = static_cast<std::uint32_t>(made_.ways.size());
  return commit(into);
}

std::optional<ReadingRow> RowMaker::commit(RowStore& into) const {
  ReadingRow row;
  row.store = &made_;
  row.wayCount = static_cast<std::uint32_t>(made_.ways.size());
  row.linkCount = static_cast<std::uint32_t>(made_.links.size());
  if (!made_.ways.empty()) {
    // The columns from the first that holds a way to the last.
    std::size_t first = 0;
    // Starts of 0, 0, 2, 2 leave only column 1. With at least one way made, both loops stop inside
    // the band.
    while (made_.starts[first + 1] == 0)
      ++first;
    std::size_t last = band_.width - 1;
    while (made_.starts[last] == made_.ways.size())
      --last;
    row.startsAt = row.firstColumn = static_cast<std::uint32_t>(first);
    row.columnCount = static_cast<std::uint32_t>(last - first + 1);
  }
  return copiedRow(row, into);
}

bool RowMaker::gather() {
  RowStore& row = made_;
  const std::size_t first = row.ways.size();
  // The offers may have made new keys since the last place, so both tables grow to cover them
  // before they are indexed.
  if (seenAt_.size() < keys_.count() &&
      (!seenAt_.growTo(keys_.count(), 0) || !indexOf_.growTo(keys_.count(), 0))) {
    return false;
  }
  // A key spent by the budget bars its step: the search cannot be whole.
  if (budget_.spent()) return false;
  // A new number makes all marks in seenAt_ stale without clearing it. Numbers begin at 1, so the
  // 0 of a fresh entry matches no place.
  ++place_;
  for (Candidate& candidate : candidates_) {
    const ReadingWay& way = candidate.way;
    // The start comes from nowhere.
    const bool linked = candidate.linked;
    const auto link = linked ? static_cast<std::uint32_t>(row.links.size()) : WayLink::kNone;
    if (seenAt_[way.key] != place_) {
      seenAt_[way.key] = place_;
      indexOf_[way.key] = static_cast<std::uint32_t>(row.ways.size());
      if (!row.ways.push_back(way) || !row.firstLink.push_back(link) ||
          (linked && !row.links.push_back(candidate.link))) {
        return false;
      }
      continue;
    }
    const std::uint32_t k = indexOf_[way.key];
    ReadingWay& there = row.ways[k];
    // Fewer set aside wins, then more in common. Against 2 aside with 5 in common, 3 with 9 is
    // dropped, 2 with 7 takes over, and 2 with 5 adds its link.
    if (way.outside > there.outside ||
        (way.outside == there.outside && way.common < there.common)) {
      continue;
    }
    if (way.outside < there.outside || way.common > there.common) {
      there = way;
      // Links to the way that lost are cut off from the chain, though they stay in row.links.
      row.firstLink[k] = WayLink::kNone;
    } else {
      there.tilted = std::min(there.tilted, way.tilted);
    }
    candidate.link.next = row.firstLink[k];
    row.firstLink[k] = link;
    if (!row.links.push_back(candidate.link)) return false;
  }
  readingWork().waysMade += row.ways.size() - first;
  // Ways are counted after merging, one for each key at a place, and rows that follow the one
  // above add none.
  if (remaking_) return true;
  waysMade_ += row.ways.size() - first;
  return waysMade_ <= mostWays_;
}

}  // namespace zanfo::document_editor

/*
 * Walks the rows of a search backwards and collects the partners each edited element has on some
 * best path. Bits start at the ways of the last row that are best ends and are handed up along the
 * links, so each row needs the finished bits of the row below. Pairs become options at once, while
 * elements set aside gather bits in asideEnds_ until the pass has gone through its blocks.
 */
#include "screens/document_editor/array_reading/reading_marks.h"

#include <algorithm>
#include <optional>

namespace zanfo::document_editor {

// The clamp matters to mark: with 0 kinds a pass passFirst_ would never advance, and more than 64
// would not fit one mask.
ReadingMarks::ReadingMarks(const ReadingPart& part, const ReadingBand& band,
                           const RowBlocks& blocks, HeldRows& rows, BestEnds& ends,
                           std::size_t kindsAPass, ReadingBudget& budget)
    : part_(part),
      band_(band),
      blocks_(blocks),
      rows_(rows),
      ends_(ends),
      kindsAPass_(std::clamp<std::size_t>(kindsAPass, 1, 64)),
      budget_(budget),
      asideEnds_(&budget) {}

bool ReadingMarks::mark(BestReadings& best, OneBestPath& path) {
  const auto n = static_cast<std::size_t>(band_.n);
  // With 130 kinds and 64 a pass, passes start at 0, 64 and 128, each going through the blocks
  // again.
  for (passFirst_ = 0; passFirst_ < ends_.kindCount(); passFirst_ += kindsAPass_) {
    // The bits of the ways of the row being marked and of the row below it.
    Masks masks(&budget_);
    Masks belowMasks(&budget_);
    if (!asideEnds_.assign(n, 0)) return false;
    for (std::size_t b = blocks_.count; b-- > 0;) {
      std::optional<std::vector<ReadingRow>> rows = rows_.rowsOf(b);
      if (!rows) return false;
      const std::int64_t first = blocks_.first(b);
      const std::size_t lastRow = rows->size() - 1;
      // Neighbouring blocks share a row: this block's last row was marked as the first of the
      // block after it, and belowMasks still holds its bits. Only the final block must seed its
      // last row.
      if (b + 1 == blocks_.count) {
        markRow(band_.n, (*rows)[lastRow], nullptr, belowMasks, nullptr, best);
      }
      for (std::size_t r = lastRow; r-- > 0;) {
        markRow(first + static_cast<std::int64_t>(r), (*rows)[r], &(*rows)[r + 1], masks,
                &belowMasks, best);
        std::swap(masks, belowMasks);
      }
      if (passFirst_ == 0) path.follow(*rows, first, b == 0, best);
    }
    // The options of an element set aside depend on the kind of end, hence one lookup per bit;
    // partners already held are not added twice.
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t c = 0; c < kindsAPass_; ++c) {
        if ((asideEnds_[i] >> c & 1) == 0) continue;
        for (const Partner& partner : ends_.optionsAt(passFirst_ + c, part_.asideKindOf(i)))
          addOption(best, i, partner);
      }
    }
  }
  return whole_;
}

void ReadingMarks::markRow(std::int64_t i, const ReadingRow& row, const ReadingRow* below,
                           Masks& masks, const Masks* belowMasks, BestReadings& best) {
  const auto edited = static_cast<std::size_t>(i);
  if (below != nullptr && below->followsAbove) {
    // Each way goes on to the same way of the row below, keeping its pair.
    whole_ = whole_ && masks.assign(belowMasks->size(), 0);
    // Once whole_ is false, later rows also return before touching any bits, so masks that could
    // not be sized are never read.
    if (!whole_) return;
    std::copy(belowMasks->begin(), belowMasks->end(), masks.begin());
    if (std::any_of(masks.begin(), masks.end(), [](std::uint64_t mask) { return mask != 0; })) {
      const std::int64_t j = band_.placeAt(i, row.onlyColumn());
      addOption(best, edited, part_.partnerOf(Partner::Kind::kKept, static_cast<std::size_t>(j)));
    }
    return;
  }
  whole_ = whole_ && masks.assign(row.size(), 0);
  if (!whole_) return;
  if (i == band_.n) {
    const std::size_t column = band_.columnOf(band_.n, band_.m);
    for (std::size_t k = row.begin(column); k < row.end(column); ++k) {
      const std::optional<std::size_t> kind = ends_.kindOf(row.way(k).key);
      // A bit for the end's kind, where this pass marks it.
      if (kind && *kind >= passFirst_ && *kind < passFirst_ + kindsAPass_) {
        // With passFirst_ 64, kind 70 gets bit 6.
        masks[k] = std::uint64_t{1} << (*kind - passFirst_);
      }
    }
  }
  if (below != nullptr) {
    for (std::size_t c = 0; c < band_.width; ++c) {
      // A pair reaching place 5 of row i + 1 used stored element 4; only pair steps read this.
      const auto stored = static_cast<std::size_t>(band_.placeAt(i + 1, c) - 1);
      for (std::size_t k = below->begin(c); k < below->end(c); ++k) {
        const std::uint64_t mask = (*belowMasks)[k];
        if (mask == 0) continue;
        for (std::uint32_t l = below->firstLink(k); l != WayLink::kNone; l = below->link(l).next) {
          const WayLink& link = below->link(l);
          // Here from() numbers a way of the row below, not of this row, and that row's own last
          // loop has already followed the link.
          if (link.step() == WayLink::Step::kStoredAside) continue;
          // Or-ed, because several ways below, leading to different ends, may come from one way.
          masks[link.from()] |= mask;
          if (link.step() == WayLink::Step::kEditedAside) {
            asideEnds_[edited] |= mask;
          } else {
            const bool kept = part_.editedValue[edited] == part_.storedValue[stored];
            addOption(
                best, edited,
                part_.partnerOf(kept ? Partner::Kind::kKept : Partner::Kind::kReplaced, stored));
          }
        }
      }
    }
  }
  // Stored elements set aside within the row: from the right, so that a way's bits are whole
  // before they pass to the way it came from.
  for (std::size_t k = row.size(); k-- > 0;) {
    if (masks[k] == 0) continue;
    for (std::uint32_t l = row.firstLink(k); l != WayLink::kNone; l = row.link(l).next) {
      const WayLink& link = row.link(l);
      if (link.step() == WayLink::Step::kStoredAside) masks[link.from()] |= masks[k];
    }
  }
}

}  // namespace zanfo::document_editor

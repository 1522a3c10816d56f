#include "screens/document_editor/best_readings.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "editor/core/diff/edit_script.h"
#include "screens/document_editor/reading_band.h"
#include "screens/document_editor/reading_keys.h"
#include "screens/document_editor/reading_rows.h"
#include "screens/document_editor/set_aside_pairing.h"

namespace zanfo::document_editor {
namespace {

// The fewest elements outside the run when any two elements that may pair do, whatever a value
// can spare: no reading does better. None past kMostOutside.
std::optional<std::int64_t> leastOutside(const ReadingPart& part) {
  const auto n = static_cast<std::int64_t>(part.editedCount());
  const auto m = static_cast<std::int64_t>(part.storedCount());
  const auto script = editor::shortestEditScript(
      m, n,
      [&](std::int64_t stored, std::int64_t edited) {
        return part.mayPair(static_cast<std::size_t>(edited), static_cast<std::size_t>(stored));
      },
      {.mostDifferences = kMostOutside, .mostSteps = (n + m + 1) * (kMostOutside + 1)});
  if (!script) return std::nullopt;
  const auto equal = std::count_if(script->begin(), script->end(), [](const editor::EditStep& s) {
    return s.type == editor::EditStepType::equal;
  });
  return n + m - 2 * static_cast<std::int64_t>(equal);
}

// A way offered to a place, and the link it would come by (none for the start).
struct Candidate {
  ReadingWay way;
  WayLink link;
  bool linked = true;
};

// A best end: its key, and how what it set aside pairs.
struct BestEnd {
  std::uint32_t key = 0;
  SetAside aside;
  SetAsidePairing pairing;
  std::map<int, std::vector<Partner>> optionsOfKind;  // filled as asked
};

// One search with at most `most` elements outside the run: row by row from the start, each
// place's ways; then from the end back, which ways lie on a best path.
class Search {
 public:
  Search(const ReadingPart& part, ReadingKeys& keys, std::int64_t most,
         const SearchHolding& holding)
      : part_(part),
        keys_(keys),
        n_(static_cast<std::int64_t>(part.editedCount())),
        m_(static_cast<std::int64_t>(part.storedCount())),
        most_(most),
        mostRowBytes_(holding.mostRowBytes),
        endsAPass_(std::clamp<std::size_t>(holding.endClassesAPass, 1, 64)),
        band_(n_, m_, most),
        blocks_(n_, holding.blockRows),
        least_(part, band_, blocks_, holding.mostBoundBytes) {}

  // Whether a best reading lies within the bound; none where the search passes its own.
  std::optional<bool> run(BestReadings& best) {
    if (!forward()) return std::nullopt;
    const std::optional<bool> ends = findBestEnds();
    if (!ends || !*ends) return ends;
    best.one.assign(static_cast<std::size_t>(n_), Partner{});
    best.options.assign(static_cast<std::size_t>(n_), {});
    return mark(best);
  }

 private:
  // Every row from the first. All are held while their ways fit, else each block's first, and
  // a block's rows are made again when they are marked.
  bool forward() {
    held_.clear();
    heldWhole_ = true;
    std::size_t heldBytes = 0;
    least_.load(0);
    std::optional<ReadingRow> row = rowAt(nullptr, 0);
    if (!row) return false;
    held_.push_back(*row);
    for (std::int64_t i = 1; i <= n_; ++i) {
      least_.load(blocks_.of(i));
      std::optional<ReadingRow> next = rowAt(&*row, i);
      if (!next) return false;
      row = std::move(next);
      if (!row->followsAbove) {
        const RowWays& held = *row->held;
        heldBytes += held.ways.size() * sizeof(ReadingWay) + held.links.size() * sizeof(WayLink) +
                     (held.firstLink.size() + held.start.size()) * sizeof(std::uint32_t);
      }
      if (heldWhole_ && heldBytes > mostRowBytes_) {
        heldWhole_ = false;
        std::vector<ReadingRow> firsts;
        for (std::size_t b = 0; b < blocks_.count && blocks_.first(b) < i; ++b)
          firsts.push_back(held_[static_cast<std::size_t>(blocks_.first(b))]);
        held_ = std::move(firsts);
      }
      if (heldWhole_) {
        held_.push_back(*row);
      } else if (i % blocks_.size == 0 &&
                 static_cast<std::size_t>(i / blocks_.size) < blocks_.count) {
        held_.push_back(*row);
      }
    }
    last_ = std::move(*row);
    return true;
  }

  std::optional<std::int64_t> commonOf(std::size_t i, std::size_t j) {
    const std::uint64_t pair = (static_cast<std::uint64_t>(part_.editedValue[i]) << 32) |
                               static_cast<std::uint32_t>(part_.storedValue[j]);
    auto [found, added] = common_.try_emplace(pair);
    if (added) found->second = part_.inCommon(i, j);
    return found->second;
  }

  // Whether every way of row i - 1 can only go on to row i along its diagonal, keeping a pair.
  bool followsOnly(const ReadingRow& above, std::int64_t i) const {
    const std::size_t c = above.onlyColumn();
    if (c == SIZE_MAX) return false;
    const std::int64_t j = band_.placeAt(i, c);
    if (j < 1 || j > m_) return false;
    if (part_.editedValue[static_cast<std::size_t>(i - 1)] !=
        part_.storedValue[static_cast<std::size_t>(j - 1)]) {
      return false;
    }
    const auto [fewest, most] = std::minmax_element(
        above.ways().begin(), above.ways().end(),
        [](const ReadingWay& a, const ReadingWay& b) { return a.outside < b.outside; });
    // Every way goes on along the diagonal; none could set the edited element aside (to column
    // c - 1) or a stored one beside it (to column c + 1).
    if (most->outside + least_.at(i, c) > most_) return false;
    if (c > 0 && fewest->outside + 1 + least_.at(i, c - 1) <= most_) return false;
    return c + 1 >= band_.width || fewest->outside + 1 + least_.at(i, c + 1) > most_;
  }

  // Row i from row i - 1 (none for the first), the least to the end loaded for it; none past
  // the bound.
  std::optional<ReadingRow> rowAt(const ReadingRow* above, std::int64_t i) {
    if (above != nullptr && followsOnly(*above, i)) return ReadingRow{above->held, true};
    RowWays row;
    row.start.assign(band_.width + 1, 0);
    const auto edited = static_cast<std::size_t>(i - 1);
    for (std::size_t c = 0; c < band_.width; ++c) {
      row.start[c] = static_cast<std::uint32_t>(row.ways.size());
      const std::int64_t j = band_.placeAt(i, c);
      if (j < 0 || j > m_) continue;
      const std::uint8_t toEnd = least_.at(i, c);
      if (toEnd == kFar) continue;
      candidates_.clear();
      if (i == 0 && j == 0) {
        candidates_.push_back(Candidate{{}, WayLink(0, WayLink::Step::kPair), false});
      }
      const auto stored = static_cast<std::size_t>(j - 1);
      if (above != nullptr && j > 0 && part_.mayPair(edited, stored)) {
        const bool kept = part_.editedValue[edited] == part_.storedValue[stored];
        for (std::size_t k = above->begin(c); k < above->end(c); ++k) {
          const ReadingWay& from = above->ways()[k];
          if (from.outside + toEnd > most_) continue;
          const std::uint32_t key = keys_.afterPair(from.key, edited, stored);
          if (key == ReadingKeys::kBarred) continue;
          std::int64_t common = from.common;
          if (!kept && part_.mayHaveInCommon) {
            const std::optional<std::int64_t> more = commonOf(edited, stored);
            if (!more) return std::nullopt;
            common += *more;
          }
          candidates_.push_back(
              Candidate{{key, from.outside, common},
                        WayLink(static_cast<std::uint32_t>(k), WayLink::Step::kPair)});
        }
      }
      if (above != nullptr && c + 1 < band_.width) {
        for (std::size_t k = above->begin(c + 1); k < above->end(c + 1); ++k) {
          const ReadingWay& from = above->ways()[k];
          if (from.outside + 1 + toEnd > most_) continue;
          const std::uint32_t key = keys_.afterEditedAside(from.key, edited);
          if (key == ReadingKeys::kBarred) continue;
          candidates_.push_back(
              Candidate{{key, from.outside + 1, from.common},
                        WayLink(static_cast<std::uint32_t>(k), WayLink::Step::kEditedAside)});
        }
      }
      if (c > 0 && j > 0) {
        for (std::size_t k = row.start[c - 1]; k < row.start[c]; ++k) {
          const ReadingWay& from = row.ways[k];
          if (from.outside + 1 + toEnd > most_) continue;
          const std::uint32_t key = keys_.afterStoredAside(from.key, stored);
          if (key == ReadingKeys::kBarred) continue;
          candidates_.push_back(
              Candidate{{key, from.outside + 1, from.common},
                        WayLink(static_cast<std::uint32_t>(k), WayLink::Step::kStoredAside)});
        }
      }
      if (!gather(row, toEnd)) return std::nullopt;
    }
    row.start[band_.width] = static_cast<std::uint32_t>(row.ways.size());
    for (std::size_t c = 0; c < band_.width && !row.ways.empty(); ++c) {
      if (row.start[c] == 0 && row.start[c + 1] == row.ways.size()) row.onlyColumn = c;
    }
    return ReadingRow{std::make_shared<const RowWays>(std::move(row)), false};
  }

  // Adds the candidates that can still reach the end within the bound to the place being made:
  // those with the same key go on as one, the best of them, linked to every way it is best from.
  // False past the bound.
  bool gather(RowWays& row, std::uint8_t toEnd) {
    const std::size_t first = row.ways.size();
    if (seenAt_.size() < keys_.count()) {
      seenAt_.resize(keys_.count(), 0);
      indexOf_.resize(keys_.count(), 0);
    }
    ++place_;
    for (Candidate& candidate : candidates_) {
      const ReadingWay& way = candidate.way;
      if (way.outside + toEnd > most_) continue;
      // The start comes from nowhere.
      const bool linked = candidate.linked;
      const auto link = linked ? static_cast<std::uint32_t>(row.links.size()) : WayLink::kNone;
      if (seenAt_[way.key] != place_) {
        seenAt_[way.key] = place_;
        indexOf_[way.key] = static_cast<std::uint32_t>(row.ways.size());
        row.ways.push_back(way);
        row.firstLink.push_back(link);
        if (linked) row.links.push_back(candidate.link);
        continue;
      }
      const std::uint32_t k = indexOf_[way.key];
      ReadingWay& there = row.ways[k];
      if (way.outside > there.outside ||
          (way.outside == there.outside && way.common < there.common)) {
        continue;
      }
      if (way.outside < there.outside || way.common > there.common) {
        there = way;
        row.firstLink[k] = WayLink::kNone;
      }
      candidate.link.next = row.firstLink[k];
      row.firstLink[k] = link;
      row.links.push_back(candidate.link);
    }
    // Rows made again for marking were made once already, within the bound.
    if (marking_) return true;
    waysMade_ += row.ways.size() - first;
    return row.ways.size() - first <= kMostWaysAtOnePlace &&
           waysMade_ <= kMostWaysAPlace * (static_cast<std::size_t>(n_) + 1) * band_.width +
                            kMostWaysBesides;
  }

  // The ends that complete a reading with the fewest elements set aside, and among them those
  // whose pairing has the most in common; false where no reading ends within the bound.
  std::optional<bool> findBestEnds() {
    const std::size_t column = band_.columnOf(n_, m_);
    std::optional<std::int32_t> fewest;
    for (std::size_t k = last_.begin(column); k < last_.end(column); ++k) {
      const ReadingWay& end = last_.ways()[k];
      if (keys_.complete(end.key) && (!fewest || end.outside < *fewest)) fewest = end.outside;
    }
    if (!fewest) return false;
    std::optional<std::int64_t> most;
    for (std::size_t k = last_.begin(column); k < last_.end(column); ++k) {
      const ReadingWay& end = last_.ways()[k];
      if (end.outside != *fewest || !keys_.complete(end.key)) continue;
      BestEnd best{end.key, keys_.setAsideAt(end.key), {}, {}};
      best.pairing = pairSetAside(part_, best.aside);
      if (best.pairing.pastTheBound) return std::nullopt;
      const std::int64_t common = end.common + best.pairing.inCommon;
      if (most && common < *most) continue;
      if (!most || common > *most) {
        ends_.clear();
        endOf_.clear();
      }
      most = common;
      endOf_[end.key] = ends_.size();
      ends_.push_back(std::move(best));
    }
    return classifyEnds();
  }

  // Best ends whose elements set aside may stand for the same make one class: the marking tells
  // classes apart, not ends. None past kMostEndClasses.
  std::optional<bool> classifyEnds() {
    std::map<std::vector<std::size_t>, std::size_t> classes;
    classOf_.clear();
    classEnd_.clear();
    // What an element set aside may stand for differs from end to end only for the kinds an
    // end pairs, and for a value standing more often edited whether one may be kept.
    std::vector<int> keyed;
    for (std::size_t kind = 0; kind < part_.editedKindValue.size(); ++kind) {
      const auto v = static_cast<std::size_t>(part_.editedKindValue[kind]);
      if (keys_.ofOneKind(static_cast<int>(kind)) && part_.editedTimes[v] > part_.storedTimes[v]) {
        keyed.push_back(static_cast<int>(kind));
      }
    }
    for (std::size_t e = 0; e < ends_.size(); ++e) {
      std::vector<int> kinds = keyed;
      for (const auto& [kind, count] : ends_[e].aside.edited)
        kinds.push_back(kind);
      std::sort(kinds.begin(), kinds.end());
      kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
      // For each such kind: the kind, then its partners in order.
      std::vector<std::size_t> signature;
      for (const int kind : kinds) {
        std::vector<std::pair<std::size_t, std::size_t>> partners;
        for (const Partner& partner : optionsAt(e, kind))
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
      const auto [found, added] = classes.try_emplace(std::move(signature), classEnd_.size());
      if (added) classEnd_.push_back(e);
      classOf_.push_back(found->second);
    }
    if (classEnd_.size() > kMostEndClasses) return std::nullopt;
    return true;
  }

  // What an edited element of `kind` set aside may stand for at best end `e`.
  const std::vector<Partner>& optionsAt(std::size_t e, int kind) {
    BestEnd& end = ends_[e];
    auto [found, added] = end.optionsOfKind.try_emplace(kind);
    if (!added) return found->second;
    std::vector<Partner>& options = found->second;
    if (keys_.keptWhenAside(end.key, kind)) addPartner(options, keptOfOneKind(kind));
    for (std::size_t entry = 0; entry < end.aside.edited.size(); ++entry) {
      if (end.aside.edited[entry].first != kind) continue;
      for (const Partner& partner : end.pairing.options[entry])
        addPartner(options, partner);
    }
    return options;
  }

  // The stored element an edited element of a value of one kind on each side is kept with.
  Partner keptOfOneKind(int editedKind) const {
    const auto value =
        static_cast<std::size_t>(part_.editedKindValue[static_cast<std::size_t>(editedKind)]);
    return Partner{Partner::Kind::kKept,
                   part_.storedKindFirst[static_cast<std::size_t>(part_.storedKindOfValue[value])]};
  }

  // The rows of block b: held, or made again from its first.
  std::optional<std::vector<ReadingRow>> rowsOf(std::size_t b) {
    const std::int64_t first = blocks_.first(b);
    const std::int64_t last = blocks_.last(b);
    if (heldWhole_) {
      return std::vector<ReadingRow>(held_.begin() + first, held_.begin() + last + 1);
    }
    least_.load(b);
    std::vector<ReadingRow> rows{held_[b]};
    for (std::int64_t i = first + 1; i <= last; ++i) {
      std::optional<ReadingRow> row = rowAt(&rows.back(), i);
      if (!row) return std::nullopt;
      rows.push_back(std::move(*row));
    }
    return rows;
  }

  // From the last row to the first, which ways lie on a best path, as bits of the best ends
  // they lead to; what each edited element stands for on those paths; and one best path,
  // followed back from the first best end.
  bool mark(BestReadings& best) {
    marking_ = true;
    chain_ = Chain{n_, band_.columnOf(n_, m_), 0};
    for (std::size_t k = last_.begin(chain_.column); k < last_.end(chain_.column); ++k) {
      if (last_.ways()[k].key == ends_[0].key) chain_.way = k;
    }
    for (passFirst_ = 0; passFirst_ < classEnd_.size(); passFirst_ += endsAPass_) {
      std::vector<std::uint64_t> asideEnds(static_cast<std::size_t>(n_), 0);
      // The bits of the ways of the row being marked and of the row below it.
      std::vector<std::uint64_t> masks;
      std::vector<std::uint64_t> belowMasks;
      for (std::size_t b = blocks_.count; b-- > 0;) {
        std::optional<std::vector<ReadingRow>> rows = rowsOf(b);
        if (!rows) return false;
        const std::int64_t first = blocks_.first(b);
        const std::size_t lastRow = rows->size() - 1;
        if (b + 1 == blocks_.count) {
          markRow(n_, (*rows)[lastRow], nullptr, belowMasks, nullptr, best, asideEnds);
        }
        for (std::size_t r = lastRow; r-- > 0;) {
          markRow(first + static_cast<std::int64_t>(r), (*rows)[r], &(*rows)[r + 1], masks,
                  &belowMasks, best, asideEnds);
          std::swap(masks, belowMasks);
        }
        if (passFirst_ == 0) follow(*rows, first, b == 0, best);
      }
      for (std::size_t i = 0; i < static_cast<std::size_t>(n_); ++i) {
        for (std::size_t c = 0; c < endsAPass_; ++c) {
          if ((asideEnds[i] >> c & 1) == 0) continue;
          for (const Partner& partner : optionsAt(classEnd_[passFirst_ + c], part_.editedKind[i]))
            addPartner(best.options[i], partner);
        }
      }
    }
    return pairChainAside(best);
  }

  // The bits of row i's ways from those of the row below (none for the last), along the links
  // that reach them: what a pair or an edited element set aside there stands for is noted on
  // the way.
  void markRow(std::int64_t i, const ReadingRow& row, const ReadingRow* below,
               std::vector<std::uint64_t>& masks, const std::vector<std::uint64_t>* belowMasks,
               BestReadings& best, std::vector<std::uint64_t>& asideEnds) {
    const auto edited = static_cast<std::size_t>(i);
    if (below != nullptr && below->followsAbove) {
      // Each way goes on to the same way of the row below, keeping its pair.
      masks.assign(belowMasks->begin(), belowMasks->end());
      if (std::any_of(masks.begin(), masks.end(), [](std::uint64_t mask) { return mask != 0; })) {
        const std::int64_t j = band_.placeAt(i, row.onlyColumn());
        addPartner(best.options[edited],
                   part_.partnerOf(Partner::Kind::kKept, static_cast<std::size_t>(j)));
      }
      return;
    }
    masks.assign(row.ways().size(), 0);
    if (i == n_) {
      const std::size_t column = band_.columnOf(n_, m_);
      for (std::size_t k = row.begin(column); k < row.end(column); ++k) {
        const auto found = endOf_.find(row.ways()[k].key);
        if (found == endOf_.end()) continue;
        // A bit for the end's class, where this pass marks it.
        const std::size_t endClass = classOf_[found->second];
        if (endClass >= passFirst_ && endClass < passFirst_ + endsAPass_) {
          masks[k] = std::uint64_t{1} << (endClass - passFirst_);
        }
      }
    }
    if (below != nullptr) {
      const RowWays& held = *below->held;
      for (std::size_t c = 0; c < band_.width; ++c) {
        const auto stored = static_cast<std::size_t>(band_.placeAt(i + 1, c) - 1);
        for (std::size_t k = below->begin(c); k < below->end(c); ++k) {
          const std::uint64_t mask = (*belowMasks)[k];
          if (mask == 0) continue;
          for (std::uint32_t l = held.firstLink[k]; l != WayLink::kNone; l = held.links[l].next) {
            const WayLink& link = held.links[l];
            if (link.step() == WayLink::Step::kStoredAside) continue;
            masks[link.from()] |= mask;
            if (link.step() == WayLink::Step::kEditedAside) {
              asideEnds[edited] |= mask;
            } else {
              const bool kept = part_.editedValue[edited] == part_.storedValue[stored];
              addPartner(
                  best.options[edited],
                  part_.partnerOf(kept ? Partner::Kind::kKept : Partner::Kind::kReplaced, stored));
            }
          }
        }
      }
    }
    // Stored elements set aside within the row: from the right, so that a way's bits are whole
    // before they pass to the way it came from.
    const RowWays& held = *row.held;
    for (std::size_t k = row.ways().size(); k-- > 0;) {
      if (masks[k] == 0) continue;
      for (std::uint32_t l = held.firstLink[k]; l != WayLink::kNone; l = held.links[l].next) {
        const WayLink& link = held.links[l];
        if (link.step() == WayLink::Step::kStoredAside) masks[link.from()] |= masks[k];
      }
    }
  }

  // One best path, followed back through the rows of a block from where it stands: it sets
  // elements aside where it can, so that of alike elements the earlier ones stay in the run
  // (a copy is mostly typed after its original).
  void follow(const std::vector<ReadingRow>& rows, std::int64_t first, bool toTheStart,
              BestReadings& best) {
    const std::size_t startColumn = band_.columnOf(0, 0);
    while (chain_.row > first || (toTheStart && (chain_.row > 0 || chain_.column != startColumn))) {
      const std::int64_t i = chain_.row;
      const ReadingRow& row = rows[static_cast<std::size_t>(i - first)];
      const std::int64_t j = band_.placeAt(i, chain_.column);
      if (row.followsAbove) {
        best.one[static_cast<std::size_t>(i - 1)] =
            part_.partnerOf(Partner::Kind::kKept, static_cast<std::size_t>(j - 1));
        --chain_.row;
        continue;
      }
      const RowWays& held = *row.held;
      const WayLink* chosen = nullptr;
      for (std::uint32_t l = held.firstLink[chain_.way]; l != WayLink::kNone;
           l = held.links[l].next) {
        const WayLink& link = held.links[l];
        if (chosen == nullptr || rank(link.step()) < rank(chosen->step())) chosen = &link;
      }
      if (chosen == nullptr) break;  // cannot happen: every way but the start's has a link
      chain_.way = chosen->from();
      switch (chosen->step()) {
        case WayLink::Step::kEditedAside:
          chainAside_.push_back(static_cast<std::size_t>(i - 1));
          --chain_.row;
          ++chain_.column;
          break;
        case WayLink::Step::kStoredAside:
          --chain_.column;
          break;
        case WayLink::Step::kPair: {
          const auto edited = static_cast<std::size_t>(i - 1);
          const auto stored = static_cast<std::size_t>(j - 1);
          const bool kept = part_.editedValue[edited] == part_.storedValue[stored];
          best.one[edited] =
              part_.partnerOf(kept ? Partner::Kind::kKept : Partner::Kind::kReplaced, stored);
          --chain_.row;
          break;
        }
      }
    }
  }

  // The order in which the chain prefers the steps: an edited element set aside, a stored one,
  // a pair.
  static int rank(WayLink::Step step) {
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

  // The elements the chosen path set aside, paired as its end pairs them: of a kind, the
  // earlier ones kept where some are.
  bool pairChainAside(BestReadings& best) {
    std::map<int, std::vector<std::size_t>> byKind;
    for (auto at = chainAside_.rbegin(); at != chainAside_.rend(); ++at)
      byKind[part_.editedKind[*at]].push_back(*at);
    const BestEnd& end = ends_[0];
    for (const auto& [kind, elements] : byKind) {
      std::vector<Partner> partners;
      for (std::size_t entry = 0; entry < end.aside.edited.size(); ++entry) {
        if (end.aside.edited[entry].first == kind) partners = end.pairing.one[entry];
      }
      if (partners.size() > elements.size()) return false;  // cannot happen
      const std::size_t kept = elements.size() - partners.size();
      if (kept > 0 && !keys_.ofOneKind(kind)) return false;  // cannot happen
      for (std::size_t t = 0; t < elements.size(); ++t)
        best.one[elements[t]] = t < kept ? keptOfOneKind(kind) : partners[t - kept];
    }
    return true;
  }

  struct Chain {
    std::int64_t row = 0;
    std::size_t column = 0;
    std::size_t way = 0;
  };

  const ReadingPart& part_;
  ReadingKeys& keys_;
  std::int64_t n_;
  std::int64_t m_;
  std::int64_t most_;
  std::size_t mostRowBytes_;
  // Kinds of best end a pass of the marking tells apart, each a bit of a word.
  std::size_t endsAPass_;
  ReadingBand band_;
  RowBlocks blocks_;
  LeastToEnd least_;
  // Every row, or each block's first.
  std::vector<ReadingRow> held_;
  bool heldWhole_ = true;
  ReadingRow last_;
  std::vector<Candidate> candidates_;
  std::size_t waysMade_ = 0;
  bool marking_ = false;
  // For each key, the last place it was gathered at (numbered by place_) and its way there.
  std::uint64_t place_ = 0;
  std::vector<std::uint64_t> seenAt_;
  std::vector<std::uint32_t> indexOf_;
  std::unordered_map<std::uint64_t, std::optional<std::int64_t>> common_;
  std::vector<BestEnd> ends_;
  std::unordered_map<std::uint32_t, std::size_t> endOf_;
  // Each best end's class, each class's first end, and the first class the marking's pass
  // marks.
  std::vector<std::size_t> classOf_;
  std::vector<std::size_t> classEnd_;
  std::size_t passFirst_ = 0;
  Chain chain_;
  std::vector<std::size_t> chainAside_;
};

}  // namespace

BestReadings readBest(const ReadingPart& part, const SearchHolding& holding) {
  BestReadings best;
  const std::optional<std::int64_t> least = leastOutside(part);
  if (!least) {
    best.pastTheBound = true;
    return best;
  }
  // Elements outside the run go in twos but where the arrays differ in length.
  const std::int64_t mostAllowed = kMostOutside - ((kMostOutside - *least) % 2);
  ReadingKeys keys(part);
  for (std::int64_t most = *least; most <= mostAllowed;) {
    Search search(part, keys, most, holding);
    const std::optional<bool> found = search.run(best);
    if (!found) break;
    if (*found) return best;
    // Where what values can spare keeps readings from the least, look further at once.
    const std::int64_t further = std::max<std::int64_t>(2, most / 4 * 2);
    most = most == mostAllowed ? mostAllowed + 1 : std::min(mostAllowed, most + further);
  }
  best = BestReadings{};
  best.pastTheBound = true;
  return best;
}

}  // namespace zanfo::document_editor

#include "screens/document_editor/best_readings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "editor/core/diff/edit_script.h"
#include "screens/document_editor/reading_keys.h"
#include "screens/document_editor/set_aside_pairing.h"

namespace zanfo::document_editor {
namespace {

// A place from which the end lies further than any bound.
constexpr std::uint8_t kFar = 255;
// The most best ends whose pairings are told apart.
constexpr std::size_t kMostBestEnds = 64;

void addOption(std::vector<Partner>& options, const Partner& partner) {
  if (std::find(options.begin(), options.end(), partner) == options.end()) {
    options.push_back(partner);
  }
}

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

// The places a path with at most `most` elements outside its run can pass: the diagonals
// j - i from `low` to `high`, each row's places numbered from its diagonal `low`.
struct Band {
  Band(std::int64_t edited, std::int64_t stored, std::int64_t most)
      : n(edited),
        m(stored),
        low(-(most - (stored - edited)) / 2),
        high((most + (stored - edited)) / 2),
        width(static_cast<std::size_t>(high - low + 1)) {}

  bool holds(std::int64_t i, std::int64_t j) const {
    return i >= 0 && i <= n && j >= 0 && j <= m && j - i >= low && j - i <= high;
  }
  std::int64_t placeAt(std::int64_t i, std::size_t column) const {
    return i + low + static_cast<std::int64_t>(column);
  }

  std::int64_t n;
  std::int64_t m;
  std::int64_t low;
  std::int64_t high;
  std::size_t width;
};

// Rows are handled in blocks, so that what is kept grows with the square root of the rows:
// block b holds rows b * size up to (b + 1) * size, the last shared with the next block.
struct Blocks {
  explicit Blocks(std::int64_t rows)
      : n(rows),
        size(std::max<std::int64_t>(16, static_cast<std::int64_t>(std::sqrt(rows + 1.0)))),
        count(rows == 0 ? 1 : static_cast<std::size_t>((rows + size - 1) / size)) {}
  std::int64_t first(std::size_t b) const { return static_cast<std::int64_t>(b) * size; }
  std::int64_t last(std::size_t b) const { return std::min(first(b) + size, n); }

  std::int64_t n;
  std::int64_t size;
  std::size_t count;
};

// From each place of the band, the fewest elements a path to the end sets aside when any two
// elements that may pair do: no reading does better. The first row of each block is kept; the
// other rows of a block are made again from the next block's first when it is loaded.
class LeastToEnd {
 public:
  LeastToEnd(const ReadingPart& part, const Band& band, const Blocks& blocks)
      : part_(part), band_(band), blocks_(blocks), kept_(blocks.count) {
    std::vector<std::uint8_t> below;
    std::vector<std::uint8_t> row;
    for (std::int64_t i = band.n; i >= 0; --i) {
      fill(i, row, i < band.n ? &below : nullptr);
      const auto block = static_cast<std::size_t>(i / blocks.size);
      if (i % blocks.size == 0 && block < blocks.count) kept_[block] = row;
      std::swap(row, below);
    }
  }

  void load(std::size_t block) {
    if (loaded_ == block) return;
    loaded_ = block;
    const std::int64_t first = blocks_.first(block);
    const std::int64_t last = blocks_.last(block);
    rows_.assign(static_cast<std::size_t>(last - first + 1), {});
    if (block + 1 < blocks_.count) {
      rows_.back() = kept_[block + 1];
    } else {
      fill(last, rows_.back(), nullptr);
    }
    for (std::int64_t i = last - 1; i >= first; --i)
      fill(i, rows_[static_cast<std::size_t>(i - first)],
           &rows_[static_cast<std::size_t>(i - first + 1)]);
  }

  // The least at (i, j), a place of the band in the loaded block.
  std::uint8_t at(std::int64_t i, std::size_t column) const {
    return rows_[static_cast<std::size_t>(i - blocks_.first(loaded_))][column];
  }

 private:
  void fill(std::int64_t i, std::vector<std::uint8_t>& row,
            const std::vector<std::uint8_t>* below) const {
    row.assign(band_.width, kFar);
    for (std::size_t c = band_.width; c-- > 0;) {
      const std::int64_t j = band_.placeAt(i, c);
      if (j < 0 || j > band_.m) continue;
      int least = i == band_.n && j == band_.m ? 0 : kFar;
      // Below: (i + 1, j) is column c - 1 of the next row, (i + 1, j + 1) column c.
      if (below != nullptr && c > 0) least = std::min(least, (*below)[c - 1] + 1);
      if (c + 1 < band_.width && j < band_.m) least = std::min(least, row[c + 1] + 1);
      if (below != nullptr && j < band_.m &&
          part_.mayPair(static_cast<std::size_t>(i), static_cast<std::size_t>(j))) {
        least = std::min<int>(least, (*below)[c]);
      }
      row[c] = static_cast<std::uint8_t>(std::min<int>(least, kFar));
    }
  }

  const ReadingPart& part_;
  const Band& band_;
  const Blocks& blocks_;
  std::vector<std::vector<std::uint8_t>> kept_;
  std::vector<std::vector<std::uint8_t>> rows_;
  std::size_t loaded_ = SIZE_MAX;
};

// A way of reaching a place: its key (reading_keys.h), how many elements it has set aside and
// what its replacements have in common.
struct Node {
  std::uint32_t key = 0;
  std::int32_t outside = 0;
  std::int64_t common = 0;
};

// The ways that reach the places of one row: those of column c are nodes[start[c], start[c+1]).
struct Row {
  std::vector<std::uint32_t> start;
  std::vector<Node> nodes;

  std::size_t begin(std::size_t column) const { return start[column]; }
  std::size_t end(std::size_t column) const { return start[column + 1]; }
  // The node of `key` at `column`, or SIZE_MAX.
  std::size_t find(std::size_t column, std::uint32_t key) const {
    for (std::size_t k = begin(column); k < end(column); ++k) {
      if (nodes[k].key == key) return k;
    }
    return SIZE_MAX;
  }
};

// A best end: its key, and how what it set aside pairs.
struct BestEnd {
  std::uint32_t key = 0;
  SetAside aside;
  SetAsidePairing pairing;
  std::map<int, std::vector<Partner>> optionsOfKind;  // filled as asked
};

class Search {
 public:
  Search(const ReadingPart& part, ReadingKeys& keys, std::int64_t most)
      : part_(part),
        keys_(keys),
        n_(static_cast<std::int64_t>(part.editedCount())),
        m_(static_cast<std::int64_t>(part.storedCount())),
        most_(most),
        band_(n_, m_, most),
        blocks_(n_),
        least_(part, band_, blocks_) {
    storedKindOfValue_.assign(part.valueCount(), 0);
    for (std::size_t k = part.storedKindValue.size(); k-- > 0;)
      storedKindOfValue_[static_cast<std::size_t>(part.storedKindValue[k])] = k;
  }

  // Whether a best reading lies within the bound; none where the search passes its own.
  std::optional<bool> run(BestReadings& best) {
    if (!forward()) return std::nullopt;
    const std::optional<bool> ends = findBestEnds();
    if (!ends || !*ends) return ends;
    best.one.assign(static_cast<std::size_t>(n_), Partner{});
    best.options.assign(static_cast<std::size_t>(n_), {});
    if (!mark(best)) return std::nullopt;
    return true;
  }

 private:
  // Every row from the first, keeping each block's first row; the last row is left in last_.
  bool forward() {
    checkpoints_.assign(blocks_.count, Row{});
    least_.load(0);
    std::optional<Row> row = rowAt(nullptr, 0);
    if (!row) return false;
    checkpoints_[0] = *row;
    for (std::int64_t i = 1; i <= n_; ++i) {
      least_.load(static_cast<std::size_t>((i - 1) / blocks_.size));
      std::optional<Row> next = rowAt(&*row, i);
      if (!next) return false;
      row = std::move(next);
      const auto block = static_cast<std::size_t>(i / blocks_.size);
      if (i % blocks_.size == 0 && block < blocks_.count) checkpoints_[block] = *row;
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

  // Row i from row i - 1 (none for the first), the least to the end loaded for it; none past
  // the bound.
  std::optional<Row> rowAt(const Row* above, std::int64_t i) {
    Row row;
    row.start.assign(band_.width + 1, 0);
    candidates_.clear();
    const auto edited = static_cast<std::size_t>(i - 1);
    for (std::size_t c = 0; c < band_.width; ++c) {
      row.start[c] = static_cast<std::uint32_t>(row.nodes.size());
      const std::int64_t j = band_.placeAt(i, c);
      if (j < 0 || j > m_) continue;
      const std::uint8_t toEnd = least_.at(i, c);
      if (toEnd == kFar) continue;
      candidates_.clear();
      if (i == 0 && j == 0) candidates_.push_back(Node{});
      const auto stored = static_cast<std::size_t>(j - 1);
      if (above != nullptr && j > 0 && part_.mayPair(edited, stored)) {
        const bool kept = part_.editedValue[edited] == part_.storedValue[stored];
        for (std::size_t k = above->begin(c); k < above->end(c); ++k) {
          const Node& from = above->nodes[k];
          const std::uint32_t key = keys_.afterPair(from.key, edited, stored);
          if (key == ReadingKeys::kBarred) continue;
          std::int64_t common = from.common;
          if (!kept) {
            const std::optional<std::int64_t> more = commonOf(edited, stored);
            if (!more) return std::nullopt;
            common += *more;
          }
          candidates_.push_back(Node{key, from.outside, common});
        }
      }
      if (above != nullptr && c + 1 < band_.width) {
        for (std::size_t k = above->begin(c + 1); k < above->end(c + 1); ++k) {
          const Node& from = above->nodes[k];
          candidates_.push_back(
              Node{keys_.afterEditedAside(from.key, edited), from.outside + 1, from.common});
        }
      }
      if (c > 0 && j > 0) {
        for (std::size_t k = row.begin(c - 1); k < row.start[c]; ++k) {
          const Node& from = row.nodes[k];
          const std::uint32_t key = keys_.afterStoredAside(from.key, stored);
          if (key == ReadingKeys::kBarred) continue;
          candidates_.push_back(Node{key, from.outside + 1, from.common});
        }
      }
      const std::size_t first = row.nodes.size();
      for (const Node& candidate : candidates_) {
        if (candidate.outside + toEnd > most_) continue;
        bool merged = false;
        for (std::size_t k = first; k < row.nodes.size() && !merged; ++k) {
          Node& there = row.nodes[k];
          if (there.key != candidate.key) continue;
          merged = true;
          if (candidate.outside < there.outside ||
              (candidate.outside == there.outside && candidate.common > there.common)) {
            there = candidate;
          }
        }
        if (!merged) row.nodes.push_back(candidate);
      }
      if (row.nodes.size() - first > kMostWaysAtOnePlace) return std::nullopt;
    }
    row.start[band_.width] = static_cast<std::uint32_t>(row.nodes.size());
    return row;
  }

  // The ends that complete a reading with the fewest elements set aside, and among them those
  // whose pairing has the most in common; false where no reading ends within the bound.
  std::optional<bool> findBestEnds() {
    const std::size_t column = static_cast<std::size_t>(m_ - n_ - band_.low);
    std::optional<std::int32_t> fewest;
    for (std::size_t k = last_.begin(column); k < last_.end(column); ++k) {
      const Node& end = last_.nodes[k];
      if (keys_.complete(end.key) && (!fewest || end.outside < *fewest)) fewest = end.outside;
    }
    if (!fewest) return false;
    std::optional<std::int64_t> most;
    for (std::size_t k = last_.begin(column); k < last_.end(column); ++k) {
      const Node& end = last_.nodes[k];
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
    return ends_.size() <= kMostBestEnds ? std::optional<bool>(true) : std::nullopt;
  }

  // What an edited element of `kind` set aside may stand for at best end `e`.
  const std::vector<Partner>& optionsAt(std::size_t e, int kind) {
    BestEnd& end = ends_[e];
    auto [found, added] = end.optionsOfKind.try_emplace(kind);
    if (!added) return found->second;
    std::vector<Partner>& options = found->second;
    if (keys_.keptWhenAside(end.key, kind)) addOption(options, keptOfOneKind(kind));
    for (std::size_t entry = 0; entry < end.aside.edited.size(); ++entry) {
      if (end.aside.edited[entry].first != kind) continue;
      for (const Partner& partner : end.pairing.options[entry])
        addOption(options, partner);
    }
    return options;
  }

  // The stored element that an edited element of a value of one kind on each side is kept with.
  Partner keptOfOneKind(int editedKind) const {
    const auto value =
        static_cast<std::size_t>(part_.editedKindValue[static_cast<std::size_t>(editedKind)]);
    return Partner{Partner::Kind::kKept, part_.storedKindFirst[storedKindOfValue_[value]]};
  }

  // The rows of block b, made again from its first.
  std::optional<std::vector<Row>> rowsOf(std::size_t b) {
    least_.load(b);
    std::vector<Row> rows;
    rows.push_back(checkpoints_[b]);
    for (std::int64_t i = blocks_.first(b) + 1; i <= blocks_.last(b); ++i) {
      std::optional<Row> row = rowAt(&rows.back(), i);
      if (!row) return std::nullopt;
      rows.push_back(std::move(*row));
    }
    return rows;
  }

  // From the last row to the first, which ways lie on a best path, as bits of the best ends
  // they lead to; what each edited element stands for on those paths; and one best path,
  // followed back from a best end.
  bool mark(BestReadings& best) {
    std::vector<std::uint64_t> asideEnds(static_cast<std::size_t>(n_), 0);
    std::vector<std::uint64_t> belowMasks;
    Row below;
    chain_ = Chain{n_, static_cast<std::size_t>(m_ - n_ - band_.low), 0};
    // The chain starts at the end chosen for one best reading: the first best end.
    const std::size_t endColumn = chain_.column;
    for (std::size_t k = last_.begin(endColumn); k < last_.end(endColumn); ++k) {
      if (last_.nodes[k].key == ends_[0].key) chain_.node = k;
    }
    for (std::size_t b = blocks_.count; b-- > 0;) {
      std::optional<std::vector<Row>> rows = rowsOf(b);
      if (!rows) return false;
      const std::int64_t first = blocks_.first(b);
      std::vector<std::vector<std::uint64_t>> masks(rows->size());
      const std::size_t lastRow = rows->size() - 1;
      if (b + 1 == blocks_.count) {
        markRow(n_, (*rows)[lastRow], nullptr, masks[lastRow], nullptr, best, asideEnds);
      } else {
        masks[lastRow] = std::move(belowMasks);
      }
      for (std::size_t r = lastRow; r-- > 0;) {
        markRow(first + static_cast<std::int64_t>(r), (*rows)[r], &(*rows)[r + 1], masks[r],
                &masks[r + 1], best, asideEnds);
      }
      follow(*rows, first, b == 0, best);
      belowMasks = std::move(masks[0]);
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(n_); ++i) {
      for (std::size_t e = 0; e < ends_.size(); ++e) {
        if ((asideEnds[i] >> e & 1) == 0) continue;
        for (const Partner& partner : optionsAt(e, part_.editedKind[i]))
          addOption(best.options[i], partner);
      }
    }
    return pairChainAside(best);
  }

  void markRow(std::int64_t i, const Row& row, const Row* below, std::vector<std::uint64_t>& masks,
               const std::vector<std::uint64_t>* belowMasks, BestReadings& best,
               std::vector<std::uint64_t>& asideEnds) {
    masks.assign(row.nodes.size(), 0);
    const auto edited = static_cast<std::size_t>(i);
    for (std::size_t c = band_.width; c-- > 0;) {
      const std::int64_t j = band_.placeAt(i, c);
      if (j < 0 || j > m_) continue;
      const auto stored = static_cast<std::size_t>(j);
      for (std::size_t k = row.begin(c); k < row.end(c); ++k) {
        const Node& node = row.nodes[k];
        std::uint64_t mask = 0;
        if (i == n_ && j == m_) {
          if (const auto found = endOf_.find(node.key); found != endOf_.end()) {
            mask = std::uint64_t{1} << found->second;
          }
        }
        if (j < m_ && c + 1 < band_.width) {
          const std::uint32_t key = keys_.afterStoredAside(node.key, stored);
          const std::size_t next = key == ReadingKeys::kBarred ? SIZE_MAX : row.find(c + 1, key);
          if (next != SIZE_MAX && row.nodes[next].outside == node.outside + 1 &&
              row.nodes[next].common == node.common) {
            mask |= masks[next];
          }
        }
        if (below != nullptr && c > 0) {
          const std::size_t next = below->find(c - 1, keys_.afterEditedAside(node.key, edited));
          if (next != SIZE_MAX && below->nodes[next].outside == node.outside + 1 &&
              below->nodes[next].common == node.common && (*belowMasks)[next] != 0) {
            mask |= (*belowMasks)[next];
            asideEnds[edited] |= (*belowMasks)[next];
          }
        }
        if (below != nullptr && j < m_ && part_.mayPair(edited, stored)) {
          const std::uint32_t key = keys_.afterPair(node.key, edited, stored);
          const bool kept = part_.editedValue[edited] == part_.storedValue[stored];
          const std::size_t next = key == ReadingKeys::kBarred ? SIZE_MAX : below->find(c, key);
          if (next != SIZE_MAX && (*belowMasks)[next] != 0 &&
              below->nodes[next].outside == node.outside &&
              below->nodes[next].common == node.common + (kept ? 0 : *commonOf(edited, stored))) {
            mask |= (*belowMasks)[next];
            addOption(
                best.options[edited],
                part_.partnerOf(kept ? Partner::Kind::kKept : Partner::Kind::kReplaced, stored));
          }
        }
        masks[k] = mask;
      }
    }
  }

  // One best path, followed back through the rows of a block from where it stands: it sets
  // elements aside where it can, so that of alike elements the earlier ones stay in the run
  // (a copy is mostly typed after its original).
  void follow(const std::vector<Row>& rows, std::int64_t first, bool toTheStart,
              BestReadings& best) {
    while (
        chain_.row > first ||
        (toTheStart && (chain_.row > 0 || chain_.column != static_cast<std::size_t>(-band_.low)))) {
      const std::int64_t i = chain_.row;
      const std::size_t c = chain_.column;
      const Row& row = rows[static_cast<std::size_t>(i - first)];
      const Node node = row.nodes[chain_.node];
      const std::int64_t j = band_.placeAt(i, c);
      if (i > first && c + 1 < band_.width) {
        const Row& above = rows[static_cast<std::size_t>(i - 1 - first)];
        const auto edited = static_cast<std::size_t>(i - 1);
        if (step(above, c + 1, [&](const Node& from) {
              return from.outside + 1 == node.outside && from.common == node.common &&
                     keys_.afterEditedAside(from.key, edited) == node.key;
            })) {
          chainAside_.push_back(edited);
          --chain_.row;
          ++chain_.column;
          continue;
        }
      }
      if (c > 0 && j > 0) {
        const auto stored = static_cast<std::size_t>(j - 1);
        if (step(row, c - 1, [&](const Node& from) {
              return from.outside + 1 == node.outside && from.common == node.common &&
                     keys_.afterStoredAside(from.key, stored) == node.key;
            })) {
          --chain_.column;
          continue;
        }
      }
      if (i > first && j > 0) {
        const Row& above = rows[static_cast<std::size_t>(i - 1 - first)];
        const auto edited = static_cast<std::size_t>(i - 1);
        const auto stored = static_cast<std::size_t>(j - 1);
        const bool kept = part_.editedValue[edited] == part_.storedValue[stored];
        if (part_.mayPair(edited, stored) && step(above, c, [&](const Node& from) {
              return from.outside == node.outside &&
                     from.common + (kept ? 0 : *commonOf(edited, stored)) == node.common &&
                     keys_.afterPair(from.key, edited, stored) == node.key;
            })) {
          best.one[edited] =
              part_.partnerOf(kept ? Partner::Kind::kKept : Partner::Kind::kReplaced, stored);
          --chain_.row;
          continue;
        }
      }
      break;  // cannot happen: every way but the start's was reached from another
    }
  }

  // Moves the chain to the way at `column` of `row` that `came` tells, if one does.
  template <typename Came>
  bool step(const Row& row, std::size_t column, const Came& came) {
    for (std::size_t k = row.begin(column); k < row.end(column); ++k) {
      if (came(row.nodes[k])) {
        chain_.node = k;
        return true;
      }
    }
    return false;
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
    std::size_t node = 0;
  };

  const ReadingPart& part_;
  ReadingKeys& keys_;
  std::int64_t n_;
  std::int64_t m_;
  std::int64_t most_;
  Band band_;
  Blocks blocks_;
  LeastToEnd least_;
  std::vector<std::size_t> storedKindOfValue_;
  std::vector<Row> checkpoints_;
  Row last_;
  std::vector<Node> candidates_;
  std::unordered_map<std::uint64_t, std::optional<std::int64_t>> common_;
  std::vector<BestEnd> ends_;
  std::unordered_map<std::uint32_t, std::size_t> endOf_;
  Chain chain_;
  std::vector<std::size_t> chainAside_;
};

}  // namespace

BestReadings readBest(const ReadingPart& part) {
  BestReadings best;
  const std::optional<std::int64_t> least = leastOutside(part);
  if (!least) {
    best.pastTheBound = true;
    return best;
  }
  // Elements outside the run go in twos but where the arrays differ in length.
  const std::int64_t parity = *least % 2;
  const std::int64_t mostAllowed = kMostOutside - ((kMostOutside - parity) % 2);
  ReadingKeys keys(part);
  for (std::int64_t most = *least; most <= mostAllowed;) {
    Search search(part, keys, most);
    const std::optional<bool> found = search.run(best);
    if (!found) break;
    if (*found) return best;
    // Where what values can spare keeps readings from the least, look further at once.
    const std::int64_t further = std::max<std::int64_t>(2, most / 2 / 2 * 2);
    most = most == mostAllowed ? mostAllowed + 1 : std::min(mostAllowed, most + further);
  }
  best = BestReadings{};
  best.pastTheBound = true;
  return best;
}

}  // namespace zanfo::document_editor

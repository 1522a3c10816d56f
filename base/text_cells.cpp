#include "base/text_cells.h"

#include <algorithm>

namespace zanfo {

std::int64_t cellsOf(std::string_view text) {
  ClusterWalk walk(text, 0);
  std::int64_t cells = 0;
  while (!walk.done()) {
    cells += walk.skipAscii();
    cells += walk.next().cells;
  }
  return cells;
}

CellIndex::CellIndex(std::string_view text) {
  const auto size = static_cast<std::int64_t>(text.size());
  if (asciiRunLength(text, 0, size) == size) {
    cells_ = size;
    return;
  }
  ascii_ = false;
  marks_.push_back({0, 0});
  ClusterWalk walk(text, 0);
  cells_ = walkMarking(walk, 0, size);
}

CellIndex::CellIndex(std::string_view text, const CellIndex& before,
                     const TextDifference& difference) {
  const auto size = static_cast<std::int64_t>(text.size());
  const std::int64_t shift = difference.shift();
  if (before.ascii_) {
    // ASCII around the edit, and ASCII what came in.
    if (asciiRunLength(text, difference.at, difference.at + difference.inserted) ==
        difference.inserted) {
      cells_ = size;
    } else {
      *this = CellIndex(text);
    }
    return;
  }
  ascii_ = false;
  // A mark stays where the character at it, of four bytes at most, lies wholly before the edit:
  // it is a cluster start, with the cells before it, in both texts.
  const auto kept =
      std::partition_point(before.marks_.begin(), before.marks_.end(),
                           [&](const Mark& m) { return m.byte + 4 <= difference.at; });
  marks_.assign(before.marks_.begin(), kept);
  if (marks_.empty()) marks_.push_back({0, 0});
  ClusterWalk walk(text, marks_.back().byte);
  std::int64_t cells = marks_.back().cells;
  // From where the clusters settle on, the boundaries are those of the text before, moved.
  const std::int64_t settled = settledClustersFrom(text, difference.at + difference.inserted);
  cells = walkMarking(walk, cells, std::min(clusterBoundaryFrom(text, settled), size));
  const auto moved = std::partition_point(
      kept, before.marks_.end(), [&](const Mark& m) { return m.byte + shift < walk.at(); });
  if (moved == before.marks_.end()) {
    cells_ = walkMarking(walk, cells, size);
    return;
  }
  // The walk goes on to the first mark that moves, which is a boundary it meets; the cells the
  // edit added or took away before it are added to those of every mark from there on.
  cells = walkMarking(walk, cells, moved->byte + shift);
  const std::int64_t cellShift = cells - moved->cells;
  for (auto m = moved; m != before.marks_.end(); ++m) {
    if (m->byte + shift > marks_.back().byte)
      marks_.push_back({m->byte + shift, m->cells + cellShift});
  }
  cells_ = before.cells_ + cellShift;
}

std::int64_t CellIndex::walkMarking(ClusterWalk& walk, std::int64_t cells, std::int64_t end) {
  std::int64_t nextMark = marks_.back().byte + kStride;
  while (walk.at() < end) {
    if (walk.at() >= nextMark) {
      marks_.push_back({walk.at(), cells});
      nextMark = walk.at() + kStride;
    }
    // A run of ASCII passes at once; each of its characters is a cluster of a byte and a cell,
    // so marks inside it need no walk.
    const std::int64_t start = walk.at();
    const std::int64_t passed = walk.skipAscii(end);
    for (; nextMark < start + passed; nextMark += kStride)
      marks_.push_back({nextMark, cells + (nextMark - start)});
    cells += passed;
    if (walk.at() < end) cells += walk.next().cells;
  }
  return cells;
}

ClusterWalk CellIndex::walkFrom(std::string_view text, std::int64_t offset,
                                std::int64_t& cells) const {
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), offset,
                                      [](std::int64_t at, const Mark& m) { return at < m.byte; });
  const Mark& mark = *(after - 1);
  cells = mark.cells;
  return ClusterWalk(text, mark.byte);
}

std::int64_t CellIndex::cellsBefore(std::string_view text, std::int64_t offset) const {
  const std::int64_t end =
      std::clamp<std::int64_t>(offset, 0, static_cast<std::int64_t>(text.size()));
  if (ascii_) return end;
  std::int64_t cells = 0;
  ClusterWalk walk = walkFrom(text, end, cells);
  while (walk.at() < end) {
    cells += walk.skipAscii(end);
    if (walk.at() < end) cells += walk.next().cells;
  }
  return cells;
}

std::int64_t CellIndex::clusterAtCell(std::string_view text, std::int64_t cell) const {
  if (cell < 0) return 0;
  if (cell >= cells_) return static_cast<std::int64_t>(text.size());
  if (ascii_) return cell;
  // The last mark with no more cells before it than `cell`: the covering cluster cannot start
  // before it, since every cluster before a mark ends at or before the mark's cells.
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), cell,
                                      [](std::int64_t c, const Mark& m) { return c < m.cells; });
  const Mark& mark = *(after - 1);
  ClusterWalk walk(text, mark.byte);
  std::int64_t cells = mark.cells;
  for (;;) {
    // A cluster of the run takes a byte and a cell: the one that covers `cell` is there.
    cells += walk.skipAscii(walk.at() + (cell - cells));
    const Cluster cluster = walk.next();
    cells += cluster.cells;
    if (cells > cell) return cluster.start;
  }
}

}  // namespace zanfo

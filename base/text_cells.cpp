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
  ClusterWalk walk(text, 0);
  // Marks every multiple of kStride up to `last`, a cluster start, when the clusters from
  // `start` to `last` take a byte and a cell each.
  const auto markUpTo = [&](std::int64_t last, std::int64_t start, std::int64_t cells) {
    for (auto k = static_cast<std::int64_t>(marks_.size()); k * kStride <= last; ++k) {
      const std::int64_t byte = std::max(k * kStride, start);
      marks_.push_back({byte, cells + (byte - start)});
    }
  };
  // The byte of the next mark to make, checked before a call.
  std::int64_t nextMark = 0;
  while (!walk.done()) {
    const std::int64_t start = walk.at();
    const std::int64_t passed = walk.skipAscii();
    if (passed > 0 && start + passed > nextMark) {
      markUpTo(start + passed - 1, start, cells_);
      nextMark = static_cast<std::int64_t>(marks_.size()) * kStride;
    }
    cells_ += passed;
    if (walk.at() >= nextMark) {
      markUpTo(walk.at(), walk.at(), cells_);
      nextMark = static_cast<std::int64_t>(marks_.size()) * kStride;
    }
    cells_ += walk.next().cells;
  }
}

ClusterWalk CellIndex::walkFrom(std::string_view text, std::int64_t offset,
                                std::int64_t& cells) const {
  auto k = std::min(offset / kStride, static_cast<std::int64_t>(marks_.size()) - 1);
  // A cluster longer than a stride puts the marks inside it at its end.
  while (marks_[static_cast<std::size_t>(k)].byte > offset)
    --k;
  const Mark& mark = marks_[static_cast<std::size_t>(k)];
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

#include "native_view/src/text_renderer/cell_placement.h"

#include <QTextLine>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/text_clusters.h"

namespace zanfo::native_view::text_renderer {
namespace {

constexpr double kSamePlace = 1e-6;

}  // namespace

bool LineClusters::starts_at(int index) const {
  return std::binary_search(starts.begin(), starts.end(), index);
}

LineClusters clusters_of(std::string_view line, std::size_t from_byte, const DecodedText& decoded) {
  LineClusters c;
  const auto from = static_cast<std::int64_t>(from_byte);
  const auto end = from + static_cast<std::int64_t>(decoded.byte_count);
  const auto add = [&](std::int64_t byte, std::int64_t cells, int not_plain) {
    c.starts.push_back(decoded.index_at_byte[static_cast<std::size_t>(byte - from)]);
    c.cells_before.push_back(cells);
    c.not_plain_before.push_back(not_plain);
  };
  std::int64_t cells = 0;
  int not_plain = 0;
  ClusterWalk walk(line, from);
  while (walk.at() < end) {
    // A run of ASCII clusters: each a byte, a string index and a plain cell (but a tab).
    const std::int64_t run_start = walk.at();
    walk.skipAscii(end);
    for (std::int64_t byte = run_start; byte < walk.at(); ++byte) {
      add(byte, cells++, not_plain);
      if (line[static_cast<std::size_t>(byte)] == '\t') ++not_plain;
    }
    if (walk.at() >= end) break;
    add(walk.at(), cells, not_plain);
    const Cluster cluster = walk.next();
    const bool tab =
        cluster.end - cluster.start == 1 && line[static_cast<std::size_t>(cluster.start)] == '\t';
    if (cluster.cells != 1 || tab) ++not_plain;
    cells += cluster.cells;
  }
  c.starts.push_back(static_cast<int>(decoded.text.size()));
  c.cells_before.push_back(cells);
  c.not_plain_before.push_back(not_plain);
  return c;
}

namespace {

// Places clusters [first, last) by halves: a run of plain clusters as wide as its cells moves as
// one, and the rest one cluster at a time, so that a line of text in the grid's font asks the
// layout for two x positions, and one with a few wide characters for a few per character.
class Placer {
 public:
  Placer(const LineClusters& clusters, const QTextLayout& layout, double cell_width)
      : clusters_(clusters),
        line_(layout.lineAt(0)),
        cell_width_(cell_width),
        x_(clusters_.starts.size(), std::numeric_limits<double>::quiet_NaN()) {}

  std::vector<CellPlacement> place() && {
    if (clusters_.count() > 0) place(0, clusters_.count());
    return std::move(placements_);
  }

 private:
  double x(std::size_t k) {
    if (std::isnan(x_[k])) x_[k] = line_.cursorToX(clusters_.starts[k]);
    return x_[k];
  }
  double cell_x(std::size_t k) const {
    return static_cast<double>(clusters_.cells_before[k]) * cell_width_;
  }

  void place(std::size_t first, std::size_t last) {
    const bool plain = clusters_.not_plain_before[last] == clusters_.not_plain_before[first];
    if (plain && std::abs((x(last) - x(first)) - (cell_x(last) - cell_x(first))) < kSamePlace) {
      add({clusters_.starts[first], clusters_.starts[last], x(first), cell_x(first), 1});
    } else if (last - first == 1) {
      add(one_cluster(first));
    } else {
      const std::size_t middle = first + (last - first) / 2;
      place(first, middle);
      place(middle, last);
    }
  }

  // A glyph narrower than its cells stands in their middle, one wider is narrowed to fit them.
  // In a right-to-left run the cluster's start is its right edge.
  CellPlacement one_cluster(std::size_t k) {
    const double start_x = x(k);
    const double end_x = x(k + 1);
    CellPlacement placement{clusters_.starts[k], clusters_.starts[k + 1], std::min(start_x, end_x),
                            cell_x(k), 1};
    const double natural_width = std::abs(end_x - start_x);
    const double cells_width = cell_x(k + 1) - cell_x(k);
    if (cells_width > 0 && natural_width > cells_width) {
      placement.scale = cells_width / natural_width;
    } else if (cells_width > 0) {
      placement.cell_left += (cells_width - natural_width) / 2;
    }
    return placement;
  }

  // Clusters that one map places (the same scale and where x 0 lands, to far below a pixel)
  // share a placement: text in the grid's font, or heading letters all narrowed alike.
  void add(const CellPlacement& placement) {
    CellPlacement* last = placements_.empty() ? nullptr : &placements_.back();
    if (last != nullptr && last->scale == placement.scale &&
        std::abs(last->place(0) - placement.place(0)) < kSamePlace) {
      last->end = placement.end;
    } else {
      placements_.push_back(placement);
    }
  }

  const LineClusters& clusters_;
  QTextLine line_;
  double cell_width_;
  // The layout's x of each cluster's start, asked for once.
  std::vector<double> x_;
  std::vector<CellPlacement> placements_;
};

}  // namespace

std::vector<CellPlacement> place_in_cells(const LineClusters& clusters, const QTextLayout& layout,
                                          double cell_width) {
  if (clusters.count() == 0 || layout.lineCount() == 0) return {};
  return Placer(clusters, layout, cell_width).place();
}

}  // namespace zanfo::native_view::text_renderer

#include "native_view/src/text_renderer/cell_placement.h"

#include <QTextLine>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/text_cells.h"

namespace zanfo::native_view::text_renderer {
namespace {

constexpr double kSamePlace = 1e-6;

// The grapheme clusters of a laid-out line: where each starts (a string index), the cells before
// it, and how many of the clusters before it are not plain. A plain cluster takes one cell and is
// no tab, so a run of them stands in the grid exactly when it is as wide as its cells.
struct Clusters {
  std::vector<int> starts;  // and the text's length at the end
  std::vector<std::int64_t> cells_before;
  std::vector<int> not_plain_before;

  std::size_t count() const { return starts.size() - 1; }
};

Clusters clusters_of(const QString& text, const QTextLayout& layout) {
  Clusters c;
  const auto length = static_cast<int>(text.size());
  std::int64_t cells = 0;
  int not_plain = 0;
  for (int start = 0; start < length;) {
    c.starts.push_back(start);
    c.cells_before.push_back(cells);
    c.not_plain_before.push_back(not_plain);
    int end = start;
    std::int64_t own = 0;
    do {
      char32_t code_point = text[end].unicode();
      if (text[end].isHighSurrogate() && end + 1 < length && text[end + 1].isLowSurrogate()) {
        code_point = QChar::surrogateToUcs4(text[end], text[end + 1]);
        ++end;
      }
      ++end;
      own += cellWidth(code_point);
    } while (end < length && !layout.isValidCursorPosition(end));
    if (own != 1 || text[start] == QLatin1Char('\t')) ++not_plain;
    cells += own;
    start = end;
  }
  c.starts.push_back(length);
  c.cells_before.push_back(cells);
  c.not_plain_before.push_back(not_plain);
  return c;
}

// Places clusters [first, last) by halves: a run of plain clusters as wide as its cells moves as
// one, and the rest one cluster at a time, so that a line of text in the grid's font asks the
// layout for two x positions, and one with a few wide characters for a few per character.
class Placer {
 public:
  Placer(const QString& text, const QTextLayout& layout, double cell_width)
      : clusters_(clusters_of(text, layout)),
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

  Clusters clusters_;
  QTextLine line_;
  double cell_width_;
  // The layout's x of each cluster's start, asked for once.
  std::vector<double> x_;
  std::vector<CellPlacement> placements_;
};

}  // namespace

std::vector<CellPlacement> place_in_cells(const QString& text, const QTextLayout& layout,
                                          double cell_width) {
  if (text.isEmpty() || layout.lineCount() == 0) return {};
  return Placer(text, layout, cell_width).place();
}

}  // namespace zanfo::native_view::text_renderer

#include "native_view/src/text_renderer/text_drawing.h"

#include <QColor>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

#include "base/text_clusters.h"
#include "native_view/src/text_renderer/cell_placement.h"
#include "native_view/src/text_renderer/utf8_text.h"

namespace zanfo::native_view::text_renderer {
namespace {

enum class FontKind : std::uint8_t { Regular, Bold, Italic, HeadingLarge, HeadingMedium };

// "normal" keeps whatever font the span already has.
std::optional<FontKind> font_kind_of(std::string_view style) {
  if (style == "normal") return std::nullopt;
  if (style == "bold") return FontKind::Bold;
  if (style == "italic") return FontKind::Italic;
  if (style == "heading-lg") return FontKind::HeadingLarge;
  if (style == "heading-md") return FontKind::HeadingMedium;
  return FontKind::Regular;
}

const QFont& font_of(const FontSet& fonts, FontKind kind) {
  switch (kind) {
    case FontKind::Bold:
      return fonts.bold;
    case FontKind::Italic:
      return fonts.italic;
    case FontKind::HeadingLarge:
      return fonts.heading_lg;
    case FontKind::HeadingMedium:
      return fonts.heading_md;
    case FontKind::Regular:
      break;
  }
  return fonts.regular;
}

QColor qcolor_of(Rgb rgb) {
  return QColor::fromRgbF(rgb.r, rgb.g, rgb.b, 1.0);
}

// Gives every index of [from, to) that has no owner yet the owner, in a time that does not depend
// on how often the ranges overlap: next_free skips runs that are already owned.
class OwnerFill {
 public:
  explicit OwnerFill(int size) : owner_(static_cast<std::size_t>(size), -1), next_free_(size + 1) {
    std::iota(next_free_.begin(), next_free_.end(), 0);
  }

  void fill(int from, int to, int owner) {
    for (int i = find(from); i < to; i = find(i)) {
      owner_[static_cast<std::size_t>(i)] = owner;
      next_free_[static_cast<std::size_t>(i)] = i + 1;
    }
  }

  int owner(int index) const { return owner_[static_cast<std::size_t>(index)]; }

 private:
  int find(int index) {
    int root = index;
    while (next_free_[static_cast<std::size_t>(root)] != root) {
      root = next_free_[static_cast<std::size_t>(root)];
    }
    while (next_free_[static_cast<std::size_t>(index)] != root) {
      index = std::exchange(next_free_[static_cast<std::size_t>(index)], root);
    }
    return root;
  }

  std::vector<int> owner_;
  std::vector<int> next_free_;
};

}  // namespace

// Each character's colour and font come from the last token covering it; walking the tokens from
// the last one lets every character be decided once.
QList<QTextLayout::FormatRange> line_formats(const DecodedText& decoded,
                                             const std::vector<RenderToken>& tokens,
                                             const FontSet& fonts, Rgb color,
                                             const LinePart& part) {
  const int length = static_cast<int>(decoded.text.size());
  std::vector<std::optional<FontKind>> kinds(tokens.size());
  OwnerFill colour_owner(length);
  OwnerFill font_owner(length);
  const std::uint64_t shift = part.from_byte;
  const std::size_t first_token = std::min(part.first_token, tokens.size());
  for (std::size_t k = std::min(part.end_token, tokens.size()); k-- > first_token;) {
    const RenderToken& token = tokens[k];
    // The token's bytes as offsets into the decoded part.
    if (token.e <= shift) continue;
    const std::uint64_t start = token.s > shift ? token.s - shift : 0;
    const std::uint64_t end = std::min<std::uint64_t>(token.e - shift, decoded.byte_count);
    if (start >= end) continue;
    const int from = decoded.index_at_byte[start];
    const int to = decoded.index_at_byte[end];
    kinds[k] = font_kind_of(token.st);
    colour_owner.fill(from, to, static_cast<int>(k));
    if (kinds[k]) font_owner.fill(from, to, static_cast<int>(k));
  }

  QList<QTextLayout::FormatRange> ranges;
  const QColor default_colour = qcolor_of(color);
  int start = 0;
  for (int i = 1; i <= length; ++i) {
    if (i < length && colour_owner.owner(i) == colour_owner.owner(start) &&
        font_owner.owner(i) == font_owner.owner(start)) {
      continue;
    }
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = i - start;
    const int colour_token = colour_owner.owner(start);
    const int font_token = font_owner.owner(start);
    range.format.setForeground(colour_token < 0 ? default_colour
                                                : qcolor_of(parse_color(tokens[colour_token].c)));
    const FontKind kind = font_token < 0 ? FontKind::Regular : *kinds[font_token];
    range.format.setFont(font_of(fonts, kind));
    ranges.append(range);
    start = i;
  }
  return ranges;
}

namespace {

std::unique_ptr<QTextLayout> lay_out(const QString& text, const QFont& font,
                                     const QList<QTextLayout::FormatRange>& formats) {
  auto layout = std::make_unique<QTextLayout>(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setFormats(formats);
  // Without the cache the shaped glyphs are dropped at the end of the layout and every draw
  // shapes the text again.
  layout->setCacheEnabled(true);
  layout->beginLayout();
  layout->createLine();
  layout->endLayout();
  return layout;
}

// Moves every span's start that falls inside a grapheme cluster to the cluster's end, so that
// the cluster takes the span of its first character: a letter and its accent coloured apart
// would be shaped apart, the accent away from its letter and the cluster wider than its cells.
void keep_clusters_whole(QList<QTextLayout::FormatRange>& ranges, const LineClusters& clusters,
                         int length) {
  // The last span that kept some of its text: the one before the cluster.
  qsizetype kept = 0;
  for (qsizetype i = 1; i < ranges.size(); ++i) {
    int start = ranges[i].start;
    while (start < length && !clusters.starts_at(start))
      ++start;
    if (start != ranges[i].start) {
      const int end = ranges[i].start + ranges[i].length;
      ranges[kept].length += std::min(start, end) - ranges[i].start;
      ranges[i].length = std::max(0, end - start);
      ranges[i].start = std::min(start, end);
    }
    if (ranges[i].length > 0) kept = i;
  }
  ranges.removeIf([](const QTextLayout::FormatRange& r) { return r.length == 0; });
}

std::unique_ptr<QTextLayout> lay_out(const DecodedText& decoded, const LineClusters& clusters,
                                     const std::vector<RenderToken>& tokens, const FontSet& fonts,
                                     Rgb color, const LinePart& part) {
  QList<QTextLayout::FormatRange> formats = line_formats(decoded, tokens, fonts, color, part);
  keep_clusters_whole(formats, clusters, static_cast<int>(decoded.text.size()));
  return lay_out(decoded.text, fonts.regular, formats);
}

// The byte after the clusters whose cells begin within the first max_cells of text: a text far
// longer than the view costs what shows.
std::size_t end_of_cells(std::string_view text, std::int64_t max_cells) {
  ClusterWalk walk(text, 0);
  for (std::int64_t cells = 0; !walk.done() && cells < max_cells;) {
    cells += walk.skipAscii(walk.at() + (max_cells - cells));
    if (cells < max_cells) cells += walk.next().cells;
  }
  return static_cast<std::size_t>(walk.at());
}

}  // namespace

PreparedLine::PreparedLine(std::string_view text, const std::vector<RenderToken>& tokens,
                           const FontSet& fonts, Rgb color, const LinePart& part) {
  if (part.from_byte >= text.size()) return;
  const DecodedText decoded = decode_text(
      text.substr(part.from_byte, part.to_byte - std::min(part.to_byte, part.from_byte)));
  const LineClusters clusters = clusters_of(text, part.from_byte, decoded);
  const std::unique_ptr<QTextLayout> layout =
      lay_out(decoded, clusters, tokens, fonts, color, part);
  const QTextLine line = layout->lineAt(0);
  if (!line.isValid()) return;
  line_ascent_ = line.ascent();
  const std::vector<CellPlacement> placements = place_in_cells(clusters, *layout, fonts.char_width);
  // QTextLayout::draw looks up every span's format and font on every draw; the glyphs of each
  // span, taken once and moved into their cells, draw without that. Spans and placements both
  // run from the line's start to its end. The glyphs are taken placement by placement, and
  // joined again into one run where they draw alike, so a line costs as many runs to draw as it
  // has spans and fonts.
  struct Joined {
    QColor colour;
    QRawFont font;
    QGlyphRun::GlyphRunFlags flags;
    double scale = 1;
    double offset = 0;
    QList<quint32> indexes;
    QList<QPointF> positions;
  };
  std::vector<Joined> joined;
  const auto add = [&](const QColor& colour, const QGlyphRun& glyphs, const CellPlacement& p) {
    // Glyphs that keep their width are moved here; narrowed ones through the painter.
    const double offset = p.scale == 1 ? 0 : p.place(0);
    const double shift = p.scale == 1 ? p.place(0) : 0;
    if (joined.empty() || joined.back().colour != colour ||
        joined.back().font != glyphs.rawFont() || joined.back().flags != glyphs.flags() ||
        joined.back().scale != p.scale || joined.back().offset != offset) {
      joined.push_back({colour, glyphs.rawFont(), glyphs.flags(), p.scale, offset, {}, {}});
    }
    Joined& into = joined.back();
    into.indexes.append(glyphs.glyphIndexes());
    for (const QPointF& position : glyphs.positions())
      into.positions.append({position.x() + shift, position.y()});
  };
  auto placement = placements.begin();
  for (const QTextLayout::FormatRange& range : layout->formats()) {
    const QColor colour = range.format.foreground().color();
    const int range_end = range.start + range.length;
    while (placement != placements.end() && placement->end <= range.start)
      ++placement;
    for (auto p = placement; p != placements.end() && p->start < range_end; ++p) {
      const int from = std::max(range.start, p->start);
      const int to = std::min(range_end, p->end);
      for (const QGlyphRun& glyphs : layout->glyphRuns(from, to - from))
        add(colour, glyphs, *p);
    }
  }
  for (Joined& j : joined) {
    QGlyphRun run;
    run.setRawFont(j.font);
    run.setGlyphIndexes(j.indexes);
    run.setPositions(j.positions);
    run.setFlags(j.flags);
    runs_.push_back(ColouredRun{j.colour, std::move(run), j.scale, j.offset});
  }
}

std::size_t PreparedLine::glyph_count() const {
  std::size_t count = 0;
  for (const ColouredRun& run : runs_)
    count += static_cast<std::size_t>(run.glyphs.glyphIndexes().size());
  return count;
}

void PreparedLine::draw(QPainter& painter, double x, double y, double ascent) const {
  // The glyphs stand on the layout's baseline, its own ascent below the point it is drawn at.
  const QPointF origin(x, y + ascent - line_ascent_);
  for (const ColouredRun& run : runs_) {
    painter.setPen(run.colour);
    if (run.scale == 1) {
      painter.drawGlyphRun(origin, run.glyphs);
      continue;
    }
    painter.save();
    painter.translate(origin.x() + run.offset, origin.y());
    painter.scale(run.scale, 1);
    painter.drawGlyphRun(QPointF(0, 0), run.glyphs);
    painter.restore();
  }
}

void draw_line(QPainter& painter, std::string_view text, const std::vector<RenderToken>& tokens,
               const FontSet& fonts, Rgb color, double x, double y, std::int64_t max_cells) {
  const LinePart part{.to_byte = end_of_cells(text, max_cells)};
  PreparedLine(text, tokens, fonts, color, part).draw(painter, x, y, fonts.ascent);
}

void draw_text(QPainter& painter, std::string_view text, const FontSet& fonts, Rgb color, double x,
               double y, double ascent, std::int64_t max_cells) {
  const LinePart part{.to_byte = end_of_cells(text, max_cells)};
  PreparedLine(text, {}, fonts, color, part).draw(painter, x, y, ascent);
}

}  // namespace zanfo::native_view::text_renderer

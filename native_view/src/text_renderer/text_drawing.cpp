#include "native_view/src/text_renderer/text_drawing.h"

#include <QColor>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>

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

std::unique_ptr<QTextLayout> lay_out(const DecodedText& decoded,
                                     const std::vector<RenderToken>& tokens, const FontSet& fonts,
                                     Rgb color, const LinePart& part) {
  auto layout = std::make_unique<QTextLayout>(decoded.text, fonts.regular);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setFormats(line_formats(decoded, tokens, fonts, color, part));
  // Without the cache the shaped glyphs are dropped at the end of the layout and every draw
  // shapes the text again.
  layout->setCacheEnabled(true);
  layout->beginLayout();
  layout->createLine();
  layout->endLayout();
  return layout;
}

// Characters laid out beyond the right edge, so that glyphs reaching back over it still show.
constexpr int kUnitsBeyondTheEdge = 8;

}  // namespace

PreparedLine::PreparedLine(std::string_view text, const std::vector<RenderToken>& tokens,
                           const FontSet& fonts, Rgb color, const LinePart& part) {
  if (part.from_byte >= text.size()) return;
  DecodedText decoded = decode_text(text.substr(part.from_byte), part.max_units);
  std::unique_ptr<QTextLayout> layout = lay_out(decoded, tokens, fonts, color, part);
  QTextLine line = layout->lineAt(0);
  // Each coloured span is drawn on its own, so the part beyond the edge is laid out again
  // without it rather than drawn for nothing.
  if (line.isValid() && line.naturalTextWidth() > part.max_width) {
    const int edge = line.xToCursor(part.max_width, QTextLine::CursorOnCharacter);
    if (keep_units(decoded, edge + kUnitsBeyondTheEdge)) {
      layout = lay_out(decoded, tokens, fonts, color, part);
      line = layout->lineAt(0);
    }
  }
  if (!line.isValid()) return;
  line_ascent_ = line.ascent();
  // QTextLayout::draw looks up every span's format and font on every draw; the glyphs of each
  // span, taken once, draw the same pixels without that.
  for (const QTextLayout::FormatRange& range : layout->formats()) {
    const QColor colour = range.format.foreground().color();
    for (QGlyphRun& glyphs : layout->glyphRuns(range.start, range.length))
      runs_.push_back(ColouredRun{colour, std::move(glyphs)});
  }
}

void PreparedLine::draw(QPainter& painter, double x, double y, double ascent) const {
  // The glyphs stand on the layout's baseline, its own ascent below the point it is drawn at.
  const QPointF origin(x, y + ascent - line_ascent_);
  for (const ColouredRun& run : runs_) {
    painter.setPen(run.colour);
    painter.drawGlyphRun(origin, run.glyphs);
  }
}

void draw_line(QPainter& painter, std::string_view text, const std::vector<RenderToken>& tokens,
               const FontSet& fonts, Rgb color, double x, double y, std::size_t max_units,
               double max_width) {
  const LinePart part{.max_units = max_units, .max_width = max_width};
  PreparedLine(text, tokens, fonts, color, part).draw(painter, x, y, fonts.ascent);
}

void draw_text(QPainter& painter, std::string_view text, const FontSet& fonts, Rgb color, double x,
               double y, double ascent, std::size_t max_units, double max_width) {
  const LinePart part{.max_units = max_units, .max_width = max_width};
  PreparedLine(text, {}, fonts, color, part).draw(painter, x, y, ascent);
}

}  // namespace zanfo::native_view::text_renderer

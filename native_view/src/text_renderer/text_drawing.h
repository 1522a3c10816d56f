#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QPainter>
#include <QTextLayout>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "native_view/src/editor_view/records.h"
#include "native_view/src/text_renderer/colour.h"
#include "native_view/src/text_renderer/font_set.h"
#include "native_view/src/text_renderer/utf8_text.h"

namespace zanfo::native_view::text_renderer {

constexpr std::int64_t kAllCells = std::numeric_limits<std::int64_t>::max();

// The part of a line to lay out: its bytes from from_byte (a character's start) up to to_byte,
// coloured by the tokens first_token to end_token (the others cannot reach there).
struct LinePart {
  std::size_t from_byte = 0;
  std::size_t to_byte = kWholeText;
  std::size_t first_token = 0;
  std::size_t end_token = std::numeric_limits<std::size_t>::max();
};

// One line, or one part of it, laid out once, to be drawn at any place, as often as it is shown.
// It keeps the shaped glyphs of each coloured span, placed in the cells of the grid
// (cell_placement.h), so drawing it again neither shapes nor looks up formats: it only places
// glyphs.
// Text outside every token is regular and in color. A token covers the characters whose bytes
// lie in [s, min(e, size)) and is skipped when that range is empty. It sets its colour, and its
// font unless its style is "normal" ("bold", "italic", "heading-lg", "heading-md"; any other
// style sets the regular font). Where tokens overlap, the later one wins.
class PreparedLine {
 public:
  PreparedLine(std::string_view text, const std::vector<RenderToken>& tokens, const FontSet& fonts,
               Rgb color, const LinePart& part = {});

  // y is the top of the line's glyph box; the baseline is at y + ascent. x is where the part's
  // first cell starts. An empty text draws nothing.
  void draw(QPainter& painter, double x, double y, double ascent) const;

  // How many glyphs it holds: what laying it out shaped.
  std::size_t glyph_count() const;

 private:
  // Glyphs whose positions already stand in their cells (scale 1), or those of a cluster
  // narrowed to fit its cells: drawn scaled, the natural x 0 landing at offset.
  struct ColouredRun {
    QColor colour;
    QGlyphRun glyphs;
    double scale = 1;
    double offset = 0;  // where natural x 0 lands, when scaled
  };
  std::vector<ColouredRun> runs_;
  double line_ascent_ = 0;
};

// Draws one editor line with its tokens at (x, y), its baseline at y + fonts.ascent: of its
// characters, those whose cells begin within the first max_cells.
void draw_line(QPainter& painter, std::string_view text, const std::vector<RenderToken>& tokens,
               const FontSet& fonts, Rgb color, double x, double y,
               std::int64_t max_cells = kAllCells);

// The formats a line is laid out with: consecutive ranges covering the whole decoded text, each
// with its colour and font. The decoded text is the line's bytes from from_byte on; tokens
// first_token to end_token colour it, at their offsets less from_byte.
QList<QTextLayout::FormatRange> line_formats(const DecodedText& decoded,
                                             const std::vector<RenderToken>& tokens,
                                             const FontSet& fonts, Rgb color,
                                             const LinePart& part = {});

// Draws a text in one colour in the regular font with its baseline at y + ascent, as far as
// draw_line does.
void draw_text(QPainter& painter, std::string_view text, const FontSet& fonts, Rgb color, double x,
               double y, double ascent, std::int64_t max_cells = kAllCells);

}  // namespace zanfo::native_view::text_renderer

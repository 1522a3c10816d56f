#pragma once

#include <QList>
#include <QPainter>
#include <QTextLayout>
#include <string_view>
#include <vector>

#include "native_view/src/editor_view/records.h"
#include "native_view/src/text_renderer/colour.h"
#include "native_view/src/text_renderer/font_set.h"
#include "native_view/src/text_renderer/utf8_text.h"

namespace zanfo::native_view::text_renderer {

// Draws one editor line with its tokens at (x, y), y being the top of the line's glyph box (the
// baseline is at y + fonts.ascent). Text outside every token is regular and in color. A token
// covers the characters whose bytes lie in [s, min(e, size)); it is skipped when that range is
// empty. It sets its colour, and its font unless its style is "normal" ("bold", "italic",
// "heading-lg", "heading-md"; any other style sets the regular font). Where tokens overlap, the
// later one wins. An empty text draws nothing.
void draw_line(QPainter& painter, std::string_view text, const std::vector<RenderToken>& tokens,
               const FontSet& fonts, Rgb color, double x, double y);

// The formats draw_line lays a line out with: consecutive ranges covering the whole decoded text,
// each with its colour and font.
QList<QTextLayout::FormatRange> line_formats(const DecodedText& decoded, std::string_view text,
                                             const std::vector<RenderToken>& tokens,
                                             const FontSet& fonts, Rgb color);

// Draws a text in one colour in the regular font with its baseline at y + ascent.
void draw_text(QPainter& painter, std::string_view text, const FontSet& fonts, Rgb color, double x,
               double y, double ascent);

}  // namespace zanfo::native_view::text_renderer

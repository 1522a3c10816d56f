/*
 * Checks the fonts chosen for a family and size, the measured width of a text, the format ranges
 * made from a line's tokens, and that empty texts paint nothing. The format tests turn each range
 * into a plain Range, so that colour, weight, slant and size can be compared and printed. Tokens
 * give byte offsets into UTF-8 while ranges count QString indices, and several cases exist for
 * that difference alone.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "native_view/src/text_renderer/font_set.h"
#include "native_view/src/text_renderer/text_drawing.h"
#include "native_view/src/text_renderer/utf8_text.h"

namespace zanfo::native_view::text_renderer {
namespace {

// Compares a wide and a narrow letter; half a pixel of difference is tolerated. The family name is
// not consulted, so a fallback font passes as well.
bool monospaced(const QFont& font) {
  const QFontMetricsF metrics(font);
  return std::abs(metrics.horizontalAdvance("M") - metrics.horizontalAdvance("i")) <= 0.5;
}

TEST(FontSet, MenloOrItsFallbackWithHeadingsAtTheirSizes) {
  // Menlo may not be installed, so this test asks for the properties of the regular font and not
  // for its family.
  const FontSet fonts("Menlo", 14);
  EXPECT_EQ(fonts.regular.pixelSize(), 14);
  EXPECT_TRUE(monospaced(fonts.regular));
  EXPECT_TRUE(fonts.bold.bold());
  EXPECT_TRUE(fonts.italic.italic());
  EXPECT_EQ(fonts.heading_lg.pixelSize(), 20);
  EXPECT_EQ(fonts.heading_md.pixelSize(), 16);
  EXPECT_TRUE(fonts.heading_lg.bold() && fonts.heading_md.bold());
  // The sum is rounded up to a whole pixel, so a line is never lower than its ascent, descent and
  // leading together.
  EXPECT_DOUBLE_EQ(fonts.line_height, std::ceil(fonts.ascent + fonts.descent + fonts.leading));
  EXPECT_DOUBLE_EQ(fonts.char_width, QFontMetricsF(fonts.regular).horizontalAdvance("M"));

  // The large heading follows the base size and is not a fixed step above it: 14 gives 20, six
  // more, while 13 gives 18, five more.
  const FontSet thirteen("Menlo", 13);
  EXPECT_EQ(thirteen.heading_lg.pixelSize(), 18);
  EXPECT_EQ(thirteen.heading_md.pixelSize(), 15);
}

TEST(FontSet, AnInstalledMonospacedFamilyIsUsed) {
  const FontSet fonts("JetBrains Mono", 16);
  // QFontInfo tells which family was really matched; QFont::family() would only repeat the
  // request. The test needs JetBrains Mono to be installed.
  EXPECT_EQ(QFontInfo(fonts.regular).family(), "JetBrains Mono");
  EXPECT_EQ(QFontInfo(fonts.heading_lg).family(), "JetBrains Mono");
}

TEST(FontSet, AProportionalFamilyKeepsOnlyTheHeadings) {
  const FontSet fonts("DejaVu Sans", 14);
  // Columns need equal widths, so the regular font is replaced by a monospaced one, while the
  // headings stay in the requested family.
  EXPECT_TRUE(monospaced(fonts.regular));
  EXPECT_NE(QFontInfo(fonts.regular).family(), "DejaVu Sans");
  EXPECT_EQ(QFontInfo(fonts.heading_lg).family(), "DejaVu Sans");
}

TEST(FontSet, MissingFamiliesAndOddSizesNeverFail) {
  // Comparing NaN with any number by < or > gives false, so a plain range check can let it
  // through. Each size must end up between 1 and 1000 pixels.
  for (const double size : {14.0, 0.0, -3.0, 1e9, std::numeric_limits<double>::quiet_NaN()}) {
    const FontSet fonts("No Such Family At All", size);
    EXPECT_TRUE(monospaced(fonts.regular)) << size;
    EXPECT_GE(fonts.regular.pixelSize(), 1) << size;
    EXPECT_LE(fonts.regular.pixelSize(), 1000) << size;
    EXPECT_GT(fonts.line_height, 0) << size;
  }
}

TEST(MeasureText, IsTheTypographicWidth) {
  const FontSet fonts("Menlo", 14);
  EXPECT_EQ(measure_text(fonts.regular, ""), 0);
  EXPECT_NEAR(measure_text(fonts.regular, "MMM"), 3 * fonts.char_width, 0.01);
}

// One format range, described by what it sets.
struct Range {
  // Start and length count UTF-16 units of the decoded QString, not bytes of the UTF-8 text.
  int start;
  int length;
  QString colour;
  bool bold;
  bool italic;
  int pixel_size;
  friend bool operator==(const Range&, const Range&) = default;
};

// Prints a range such as 2+2 #00ff00 bold 14px: start, length, colour, styles and size.
void PrintTo(const Range& r, std::ostream* os) {
  *os << r.start << "+" << r.length << " " << r.colour.toStdString() << (r.bold ? " bold" : "")
      << (r.italic ? " italic" : "") << " " << r.pixel_size << "px";
}

std::vector<Range> ranges_of(const std::string& text, const std::vector<RenderToken>& tokens,
                             const FontSet& fonts) {
  std::vector<Range> ranges;
  // The last argument is the default colour, white, so text that no token covers shows up as
  // #ffffff in the expected ranges.
  for (const auto& range : line_formats(decode_text(text), tokens, fonts, {1, 1, 1})) {
    const QFont font = range.format.font();
    ranges.push_back({range.start, range.length, range.format.foreground().color().name(),
                      font.bold(), font.italic(), font.pixelSize()});
  }
  return ranges;
}

class LineFormats : public testing::Test {
 protected:
  const FontSet fonts_{"Menlo", 14};
};

TEST_F(LineFormats, ALaterTokenWinsWhereTheyOverlap) {
  // The later token's "normal" changes the colour only: bytes 2 and 3 turn green but keep the bold
  // from the token below. Ends are exclusive, so byte 5 is already outside the first token.
  EXPECT_EQ(ranges_of("abcdefg", {{0, 5, "#ff0000", "bold"}, {2, 4, "#00ff00", "normal"}}, fonts_),
            (std::vector<Range>{{0, 2, "#ff0000", true, false, 14},
                                {2, 2, "#00ff00", true, false, 14},
                                {4, 1, "#ff0000", true, false, 14},
                                {5, 2, "#ffffff", false, false, 14}}));
  // "Bold" with a capital is not a known style, and it resets the font to regular, where "normal"
  // above left the bold in place.
  EXPECT_EQ(ranges_of("abcdef", {{0, 5, "#ff0000", "bold"}, {2, 4, "#00ff00", "Bold"}}, fonts_),
            (std::vector<Range>{{0, 2, "#ff0000", true, false, 14},
                                {2, 2, "#00ff00", false, false, 14},
                                {4, 1, "#ff0000", true, false, 14},
                                {5, 1, "#ffffff", false, false, 14}}));
}

TEST_F(LineFormats, StylesChooseTheirFonts) {
  // The last token's unknown style "?" falls back to the regular font but still applies its
  // colour.
  EXPECT_EQ(ranges_of("abcd",
                      {{0, 1, "#000001", "italic"},
                       {1, 2, "#000002", "heading-lg"},
                       {2, 3, "#000003", "heading-md"},
                       {3, 4, "#000004", "?"}},
                      fonts_),
            (std::vector<Range>{{0, 1, "#000001", false, true, 14},
                                {1, 1, "#000002", true, false, 20},
                                {2, 1, "#000003", true, false, 16},
                                {3, 1, "#000004", false, false, 14}}));
}

TEST_F(LineFormats, OffsetsAreBytesAndAreClamped) {
  // a, e-acute (two bytes), =, 1: bytes 3 to 4 are the equals sign, the third character.
  EXPECT_EQ(ranges_of("a\xc3\xa9=1", {{3, 4, "#ff0000", "normal"}}, fonts_),
            (std::vector<Range>{{0, 2, "#ffffff", false, false, 14},
                                {2, 1, "#ff0000", false, false, 14},
                                {3, 1, "#ffffff", false, false, 14}}));
  // The end 99 is cut to the text's length, 3. The other three tokens cover nothing: one is empty,
  // one starts at the end of the text and one ends before it starts, so no green or bold may
  // appear.
  EXPECT_EQ(ranges_of("abc",
                      {{1, 99, "#ff0000", "normal"},
                       {2, 2, "#00ff00", "bold"},
                       {3, 9, "#00ff00", "bold"},
                       {2, 1, "#00ff00", "bold"}},
                      fonts_),
            (std::vector<Range>{{0, 1, "#ffffff", false, false, 14},
                                {1, 2, "#ff0000", false, false, 14}}));
  // An offset inside a character belongs to that character; it must not fail.
  EXPECT_EQ(ranges_of("\xc3\xa9x", {{1, 2, "#ff0000", "normal"}}, fonts_).size(), 2u);
  // A character outside the Basic Multilingual Plane takes two string indices.
  EXPECT_EQ(ranges_of("\xf0\x9f\x98\x80y", {{4, 5, "#ff0000", "normal"}}, fonts_),
            (std::vector<Range>{{0, 2, "#ffffff", false, false, 14},
                                {2, 1, "#ff0000", false, false, 14}}));
}

TEST_F(LineFormats, ManyOverlappingTokensOnALongLineStayCheap) {
  const std::string text(200000, 'x');
  // Painting every token over its characters would take 20000 times 200000 steps, four billion in
  // all.
  std::vector<RenderToken> tokens(20000, RenderToken{0, text.size(), "#ff0000", "bold"});
  tokens.push_back({10, 20, "#00ff00", "normal"});
  // Neighbours with the same format are joined, so what remains is the red before 10, the green
  // from 10 to 20 and the red after it.
  EXPECT_EQ(ranges_of(text, tokens, fonts_).size(), 3u);
}

TEST(DrawLine, AnEmptyTextDrawsNothing) {
  const FontSet fonts("Menlo", 14);
  QImage image(50, 30, QImage::Format_ARGB32);
  image.fill(Qt::black);
  // QImage shares its pixels until one copy is written to, so this copy keeps the state before any
  // drawing.
  const QImage before = image;
  QPainter painter(&image);
  // The token reaches to 5 in a text of length 0, so its offsets must not be used unclamped.
  draw_line(painter, "", {{0, 5, "#ffffff", "bold"}}, fonts, {1, 1, 1}, 0, 0);
  draw_text(painter, "", fonts, {1, 1, 1}, 0, 0, fonts.ascent);
  // The painter has to finish with the image before its pixels are compared.
  painter.end();
  EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace zanfo::native_view::text_renderer

#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <cmath>
#include <string>

#include "editor_fixture.h"
#include "native_view/src/lib/kolt_editor.h"

namespace zanfo::native_view {
namespace {

using test::blended;
using test::near;
using test::pixel;
using test::rgb;

// An editor with a plain palette that makes every mark easy to tell apart, and a frame line
// height of 20.
class FrameDrawing : public testing::Test {
 protected:
  FrameDrawing() : editor_(400, 300), h_(editor_.handle()), state_(editor_.state()) {
    kolt_editor_set_bg_color(h_, 0, 0, 0.2);
    state_.gutter_bg_color = {0, 0.2, 0};
    kolt_editor_set_cursor_color(h_, 1, 1, 1);
    cw_ = state_.fonts.char_width;
    flh_ = state_.fonts.line_height;
  }

  // Lines 1 to count of the given text, shown from the top with a line height of 20.
  void show_lines(int count, const std::string& text = "", const std::string& packed = "") {
    for (int line = 1; line <= count; ++line)
      kolt_editor_cache_line(h_, line, text, packed);
    kolt_editor_set_viewport(h_, 1, count, 0, count, 20);
  }

  double gutter() const { return 2 * cw_ + 36; }

  // True when some pixel of the rectangle is near the colour.
  static bool shows(const QImage& image, QRectF area, const QColor& colour, int tolerance = 40) {
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) {
        if (near(image.pixelColor(x, y), colour, tolerance)) return true;
      }
    }
    return false;
  }

  test::NativeEditor editor_;
  KoltEditorHandle h_;
  EditorView& state_;
  double cw_ = 0;
  double flh_ = 0;
  const QColor bg_ = rgb(0, 0, 0.2);
  const QColor gutter_bg_ = rgb(0, 0.2, 0);
};

TEST_F(FrameDrawing, AnEmptyFrameIsBackgroundAndGutter) {
  const QImage image = editor_.paint();
  EXPECT_TRUE(near(pixel(image, 1, 1), gutter_bg_));
  EXPECT_TRUE(near(pixel(image, gutter() - 1, 299), gutter_bg_));
  EXPECT_TRUE(near(pixel(image, gutter() + 1, 1), bg_));
  EXPECT_TRUE(near(pixel(image, 399, 299), bg_));
}

TEST_F(FrameDrawing, TheGutterGrowsWithTheDigitsOfTheLineCount) {
  for (const auto& [total, digits] : {std::pair{9, 2}, {99, 2}, {100, 3}, {12345, 5}}) {
    kolt_editor_set_viewport(h_, 1, 0, 0, total, 20);
    const QImage image = editor_.paint();
    const double g = digits * cw_ + 36;
    EXPECT_TRUE(near(pixel(image, g - 1.5, 100), gutter_bg_)) << total;
    EXPECT_TRUE(near(pixel(image, g + 1, 100), bg_)) << total;
  }
  kolt_editor_set_gutter_width(h_, 80);
  const QImage image = editor_.paint();
  EXPECT_TRUE(near(pixel(image, 79, 100), gutter_bg_));
  EXPECT_TRUE(near(pixel(image, 81, 100), bg_));
}

TEST_F(FrameDrawing, SelectionsBlendWithTheirAlpha) {
  kolt_editor_set_selection_color(h_, 1, 0, 0, 0.4);
  kolt_editor_begin_selections(h_, 2);
  kolt_editor_add_selection_rect(h_, 100, 40, 60, 20);
  kolt_editor_add_selection_rect(h_, 120, 50, 60, 20);
  const QImage image = editor_.paint();
  const QColor once = blended(rgb(1, 0, 0), 0.4, bg_);
  EXPECT_TRUE(near(pixel(image, 105, 45), once));
  EXPECT_TRUE(near(pixel(image, 125, 55), blended(rgb(1, 0, 0), 0.4, once))) << "overlap";
  EXPECT_TRUE(near(pixel(image, 165, 45), bg_));
}

TEST_F(FrameDrawing, CursorsTakeTheFontLineHeightAndTheirStyle) {
  show_lines(3);
  kolt_editor_set_viewport(h_, 1, 3, 0, 3, 40);  // frame lines taller than the font
  kolt_editor_set_cursor(h_, 100, 10, 0);
  kolt_editor_set_cursors(h_, R"([[200,10,1],[300,10,2],[350,10,7]])");
  const QImage image = editor_.paint();
  const QColor white = rgb(1, 1, 1);
  // Bar: 2 px wide, as high as the font's line.
  EXPECT_TRUE(near(pixel(image, 100.5, 12), white));
  EXPECT_TRUE(near(pixel(image, 101.5, 10 + flh_ - 1), white));
  EXPECT_TRUE(near(pixel(image, 103, 12), bg_));
  EXPECT_TRUE(near(pixel(image, 100.5, 10 + flh_ + 2), bg_));
  // Block: one character wide.
  EXPECT_TRUE(near(pixel(image, 200 + cw_ - 1, 10 + flh_ / 2), white));
  EXPECT_TRUE(near(pixel(image, 200 + cw_ + 2, 10 + flh_ / 2), bg_));
  // Underline: the bottom 2 px of the character cell.
  EXPECT_TRUE(near(pixel(image, 300 + cw_ / 2, 10 + flh_ - 1), white));
  EXPECT_TRUE(near(pixel(image, 300 + cw_ / 2, 10 + flh_ - 4), bg_));
  // Any other style is a bar.
  EXPECT_TRUE(near(pixel(image, 350.5, 12), white));
  EXPECT_TRUE(near(pixel(image, 353, 12), bg_));
}

TEST_F(FrameDrawing, FindHighlightsCoverTheirCharacters) {
  // e-acute takes two bytes; the spaces draw no glyphs over the marks.
  for (int line = 1; line <= 6; ++line)
    kolt_editor_cache_line(h_, line, "\xc3\xa9    ", "");
  kolt_editor_set_viewport(h_, 1, 6, 0, 6, 20);
  kolt_editor_set_find_highlights(
      h_, R"([{"line":0,"col":2,"len":1,"current":1},{"line":4,"col":3,"len":2,"current":0}])");
  const QImage image = editor_.paint();
  const double g = gutter();
  const QColor current = blended(rgb(0.91, 0.67, 0.33), 0.35, bg_);
  const QColor other = blended(rgb(0.89, 0.76, 0.33), 0.2, bg_);
  EXPECT_TRUE(near(pixel(image, g + cw_ + 1, 10), current)) << "the second character";
  EXPECT_TRUE(near(pixel(image, g + 2 * cw_ - 1, 10), current));
  EXPECT_TRUE(near(pixel(image, g + cw_ - 1, 10), bg_));
  EXPECT_TRUE(near(pixel(image, g + 2 * cw_ + 1, 10), bg_));
  // line 4 counts from 0: it is drawn on frame line 5.
  EXPECT_TRUE(near(pixel(image, g + 2 * cw_ + 1, 4 * 20 + 10), other));
  EXPECT_TRUE(near(pixel(image, g + 3 * cw_ + 1, 4 * 20 + 10), other));
  EXPECT_TRUE(near(pixel(image, g + 2 * cw_ + 1, 3 * 20 + 10), bg_));
}

TEST_F(FrameDrawing, DecorationsUnderlineAndShade) {
  kolt_editor_render_decorations(h_, R"([
      {"x":100,"y":40,"w":60,"h":20,"color":"#ff0000","type":"underline"},
      {"x":100,"y":80,"w":60,"h":20,"color":"#ff0000","type":"underline-wavy"},
      {"x":100,"y":120,"w":60,"h":20,"color":"#00ff00","type":"background"},
      {"x":100,"y":160,"w":60,"h":20,"color":"#ff0000","type":"Underline"}])");
  const QImage image = editor_.paint();
  // A 1 px line at y + h - 1 = 59.
  EXPECT_GT(pixel(image, 130, 59).red(), 100);
  EXPECT_TRUE(near(pixel(image, 130, 56), bg_));
  EXPECT_TRUE(near(pixel(image, 130, 62), bg_));
  // The wave runs between 97 and 99.
  EXPECT_TRUE(shows(image, {100, 96, 60, 4}, rgb(1, 0, 0), 120));
  EXPECT_TRUE(near(pixel(image, 130, 93), bg_));
  EXPECT_TRUE(near(pixel(image, 130, 130), blended(rgb(0, 1, 0), 0.3, bg_)));
  EXPECT_FALSE(shows(image, {95, 155, 70, 30}, rgb(1, 0, 0), 120)) << "types are exact";
}

TEST_F(FrameDrawing, GutterMarksSitInTheirLines) {
  show_lines(4);
  kolt_editor_set_breakpoints(h_, "1");
  kolt_editor_set_fold_ranges(h_, "2:1\n3:0");
  kolt_editor_set_line_diagnostics(h_, "4:2:#ffffff:careful");
  const QImage image = editor_.paint();
  const double g = gutter();
  // Breakpoint: a 10 px dot at x 2 in the middle of line 1.
  EXPECT_TRUE(near(pixel(image, 7, 10), rgb(0.9, 0.2, 0.2), 6));
  EXPECT_TRUE(near(pixel(image, 7, 2), gutter_bg_));
  // Folds: right-pointing for collapsed, down-pointing for expanded, 16 px left of the edge.
  const QColor fold = blended(rgb(0.5, 0.5, 0.5), 0.8, gutter_bg_);
  EXPECT_TRUE(near(pixel(image, g - 14, 20 + 10), fold, 6));
  EXPECT_TRUE(near(pixel(image, g - 9.5, 20 + 7), gutter_bg_, 6)) << "collapsed: no top right";
  EXPECT_TRUE(near(pixel(image, g - 9.5, 40 + 6.5), fold, 40)) << "expanded: a flat top";
  // Diagnostic dot: 8 px at x 4, in the colour of severity 2.
  EXPECT_TRUE(near(pixel(image, 8, 60 + 10), rgb(0.8, 0.655, 0), 6));
  // The message follows the line's text.
  EXPECT_TRUE(shows(image, {g + 16, 60, 7 * cw_, 20}, rgb(1, 1, 1), 60));
}

TEST_F(FrameDrawing, LineBackgroundsAndPackedBackgrounds) {
  kolt_editor_cache_line(h_, 1, "", "BG:00ff00|");
  kolt_editor_cache_line(h_, 2, "", "BG:00ff00|");
  kolt_editor_set_viewport(h_, 1, 2, 0, 2, 20);
  kolt_editor_set_line_background(h_, 2, 1, 0, 0, 1);
  const QImage image = editor_.paint();
  const double g = gutter();
  EXPECT_TRUE(near(pixel(image, g + 20, 10), rgb(0, 1, 0)));
  EXPECT_TRUE(near(pixel(image, g - 30, 2), gutter_bg_)) << "a packed background spares the gutter";
  EXPECT_TRUE(near(pixel(image, g + 20, 30), rgb(0, 1, 0)));
  EXPECT_TRUE(near(pixel(image, g - 30, 22), rgb(1, 0, 0))) << "a line background covers it";
}

TEST_F(FrameDrawing, TextTakesItsTokenColours) {
  kolt_editor_set_fg_color(h_, 1, 1, 1);
  kolt_editor_set_gutter_fg_color(h_, 1, 1, 0);
  kolt_editor_cache_line(h_, 1, "MMMM MMMM", "0,4,00ff00,0|");
  kolt_editor_set_viewport(h_, 1, 1, 0, 1, 20);
  kolt_editor_render_ghost_text(h_, "MMM", 250, 100, "#ff00ff");
  const QImage image = editor_.paint();
  const double g = gutter();
  EXPECT_TRUE(shows(image, {g, 0, 4 * cw_, 20}, rgb(0, 1, 0)));
  EXPECT_FALSE(shows(image, {g, 0, 4 * cw_, 20}, rgb(1, 1, 1)));
  EXPECT_TRUE(shows(image, {g + 5 * cw_, 0, 4 * cw_, 20}, rgb(1, 1, 1)));
  EXPECT_TRUE(shows(image, {g - 20 - cw_, 0, cw_, 20}, rgb(1, 1, 0))) << "line number 1";
  EXPECT_TRUE(shows(image, {250, 100, 3 * cw_, flh_}, rgb(1, 0, 1))) << "ghost text";
}

TEST_F(FrameDrawing, AbsurdCoordinatesNeitherCrashNorStall) {
  kolt_editor_render_line(h_, 1, "far away", "[]", 1e300);
  kolt_editor_render_line(h_, 2, "far left", "[]", -1e300);
  kolt_editor_render_line(h_, 3, "near", "[]", 20);
  kolt_editor_set_gutter_width(h_, 1e300);
  kolt_editor_set_cursor(h_, -1e300, 1e300, 1);
  kolt_editor_render_ghost_text(h_, "ghost", -1e300, 5, "");
  kolt_editor_render_decorations(h_, R"([
      {"x":-1e300,"y":0,"w":1e301,"h":20,"color":"#f00","type":"underline-wavy"},
      {"x":-1e300,"y":0,"w":1e301,"h":20,"color":"#f00","type":"underline"},
      {"x":0,"y":0,"w":1e300,"h":1e300,"color":"#f00","type":"background"}])");
  kolt_editor_set_find_highlights(h_,
                                  R"([[2,2147483647,2147483647,1],[2,-2147483648,-2147483648,0]])");
  kolt_editor_add_selection_rect(h_, std::nan(""), 0, 10, 10);
  // A stall would be a paint without end: a minute is far beyond what any machine takes.
  const auto started = std::chrono::steady_clock::now();
  editor_.paint();
  kolt_editor_set_gutter_width(h_, std::nan(""));
  editor_.paint();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(1));
}

// A document with one huge value puts a megabyte on one line; only what shows is laid out, and
// the text still reaches the right edge.
TEST_F(FrameDrawing, AHugeLineCostsWhatShows) {
  kolt_editor_set_fg_color(h_, 1, 1, 1);
  const std::string huge(2'000'000, 'M');
  const std::string combining = [] {
    std::string text;
    for (int i = 0; i < 100000; ++i)
      text += "e\xcc\x81";  // e and a combining acute accent
    return text;
  }();
  kolt_editor_cache_line(h_, 1, huge, "0,2000000,00ff00,0|");
  kolt_editor_cache_line(h_, 2, combining, "");
  kolt_editor_set_viewport(h_, 1, 2, 0, 2, 20);
  QImage image;
  for (int paint = 0; paint < 5; ++paint)
    image = editor_.paint();
  EXPECT_TRUE(shows(image, {400 - 3 * cw_, 0, 3 * cw_, 20}, rgb(0, 1, 0)));
  EXPECT_TRUE(shows(image, {400 - 3 * cw_, 20, 3 * cw_, 20}, rgb(1, 1, 1), 90));
  EXPECT_LE(state_.line_layouts.size(), 2u);
  // What was shaped: the two lines' parts that show, a few hundred characters, not millions.
  EXPECT_LE(state_.line_layouts.glyph_count(), 2000u);
}

// The host scrolls sideways by giving the view its offset: the lines, their find matches and
// their inline messages move left by it, and nothing of them reaches into the gutter.
TEST_F(FrameDrawing, ScrolledSidewaysTheTextMovesAndTheGutterStays) {
  kolt_editor_set_font(h_, "DejaVu Sans Mono", 14);
  cw_ = state_.fonts.char_width;
  kolt_editor_set_fg_color(h_, 1, 1, 1);
  kolt_editor_set_gutter_fg_color(h_, 1, 1, 0);
  kolt_editor_cache_line(h_, 1, std::string(50, ' ') + "MMMM", "50,54,00ff00,0|");
  kolt_editor_cache_line(h_, 2, std::string(60, 'M'), "");
  kolt_editor_set_viewport(h_, 1, 2, 0, 2, 20);
  kolt_editor_set_find_highlights(h_, R"([[0,50,4,1]])");
  kolt_editor_set_line_diagnostics(h_, "2:1:#ff00ff:note");
  const double g = gutter();
  const QImage before = editor_.paint();
  EXPECT_FALSE(shows(before, {g, 0, 400 - g, 20}, rgb(0, 1, 0)));

  kolt_editor_set_scroll_left(h_, 45 * cw_);
  const QImage image = editor_.paint();
  EXPECT_TRUE(shows(image, {g + 5 * cw_, 2, 4 * cw_, 16}, rgb(0, 1, 0))) << "the Ms came in view";
  EXPECT_TRUE(near(pixel(image, g + 5 * cw_ + 1, 1), blended(rgb(0.91, 0.67, 0.33), 0.35, bg_)))
      << "their find match with them";
  EXPECT_TRUE(shows(image, {g + 15 * cw_ + 16, 20, 4 * cw_, 20}, rgb(1, 0, 1)))
      << "the message after line 2's sixty columns";
  EXPECT_EQ(before.copy(0, 0, static_cast<int>(g), 40), image.copy(0, 0, static_cast<int>(g), 40))
      << "the gutter, its numbers included, stays as it was";
  EXPECT_TRUE(shows(image, {g, 22, 20, 16}, rgb(1, 1, 1))) << "line 2's Ms start at the gutter";

  kolt_editor_set_scroll_left(h_, std::nan(""));
  EXPECT_EQ(state_.scroll_left, 0);
  kolt_editor_set_scroll_left(h_, -5);
  EXPECT_EQ(state_.scroll_left, 0);
}

// Scrolled to the end of a line of two million characters, the view lays out what shows there.
TEST_F(FrameDrawing, AHugeLineScrolledFarRightCostsWhatShows) {
  kolt_editor_set_font(h_, "DejaVu Sans Mono", 14);
  cw_ = state_.fonts.char_width;
  kolt_editor_set_fg_color(h_, 1, 1, 1);
  std::string huge(2'000'000, 'M');
  huge.replace(1'000'000, 2, "\xC3\xA9");  // one character of two bytes on the way
  kolt_editor_cache_line(h_, 1, huge, "1999990,2000001,ff0000,0|");
  kolt_editor_set_viewport(h_, 1, 1, 0, 1, 20);
  // The line's 1,999,999 characters end at column 1,999,999; show the last twenty.
  kolt_editor_set_scroll_left(h_, (1'999'999 - 20) * cw_);
  QImage image;
  for (int paint = 0; paint < 5; ++paint)
    image = editor_.paint();
  // What was shaped: the part that shows, not the two million characters before it.
  EXPECT_LE(state_.line_layouts.glyph_count(), 1000u);
  const double g = gutter();
  EXPECT_TRUE(shows(image, {g, 0, 9 * cw_, 20}, rgb(1, 1, 1)));
  EXPECT_TRUE(shows(image, {g + 10 * cw_, 0, 9 * cw_, 20}, rgb(1, 0, 0)))
      << "the last ten characters are red";
  EXPECT_FALSE(shows(image, {g + 21 * cw_, 0, 100, 20}, rgb(1, 0, 0))) << "nothing after them";
}

// The layouts of the lines and of the line numbers are kept from paint to paint: an unchanged
// frame lays nothing out again, and a frame with one changed line lays out that line alone.
TEST_F(FrameDrawing, PaintsLayOutOnlyTheLinesThatChanged) {
  kolt_editor_set_font(h_, "DejaVu Sans Mono", 14);
  for (int line = 1; line <= 20; ++line)
    kolt_editor_cache_line(h_, line, "line " + std::to_string(line), "0,4,569cd6,0|");
  kolt_editor_set_viewport(h_, 1, 14, 0, 20, 20);
  editor_.paint();
  const auto lines = [&] { return state_.line_layouts.layouts_made(); };
  const auto numbers = [&] { return state_.number_layouts.layouts_made(); };
  const std::uint64_t lines_first = lines();
  const std::uint64_t numbers_first = numbers();
  EXPECT_EQ(lines_first, 14u);
  EXPECT_EQ(numbers_first, 14u);

  editor_.paint();
  EXPECT_EQ(lines(), lines_first) << "an unchanged frame";
  EXPECT_EQ(numbers(), numbers_first);

  // A typed key: the host sends the changed line again and sets the viewport.
  kolt_editor_begin_frame(h_);
  kolt_editor_cache_line(h_, 5, "line 5x", "0,4,569cd6,0|");
  kolt_editor_set_viewport(h_, 1, 14, 0, 20, 20);
  kolt_editor_set_cursor(h_, gutter() + 7 * state_.fonts.char_width, 80, 0);
  kolt_editor_end_frame(h_);
  editor_.paint();
  EXPECT_EQ(lines(), lines_first + 1) << "the changed line alone";
  EXPECT_EQ(numbers(), numbers_first);

  // One line scrolled: the line and the number that came into view.
  kolt_editor_set_viewport(h_, 2, 15, 20, 20, 20);
  editor_.paint();
  EXPECT_EQ(lines(), lines_first + 2);
  EXPECT_EQ(numbers(), numbers_first + 1);
  EXPECT_EQ(state_.line_layouts.size(), 14u) << "the line scrolled out was let go";
}

// A frame with every kind of mark, kept as an image for a person to look at.
TEST_F(FrameDrawing, SampleFrameScreenshot) {
  kolt_editor_set_bg_color(h_, 0.118, 0.118, 0.118);
  const char* lines[] = {
      R"({)",
      R"(  "_id": "64f1c0ffee",)",
      R"(  "name": "Ada Lovelace",)",
      R"(  "born": 1815, // a comment)",
      R"(  "tags": ["math", "poetry"],)",
      R"(  "note": "caf\u00e9 \u00e9t\u00e9")",
      R"(})",
  };
  for (int i = 0; i < 7; ++i)
    kolt_editor_render_line(h_, i + 1, lines[i], "[]", i * 20);
  kolt_editor_set_breakpoints(h_, "2");
  kolt_editor_set_fold_ranges(h_, "1:0\n5:1");
  kolt_editor_set_line_diagnostics(h_, "4:1:#f44747:comments are not JSON");
  kolt_editor_set_find_highlights(h_, R"([[2,11,3,1],[4,11,4,0]])");
  kolt_editor_set_line_background(h_, 3, 1, 1, 1, 0.06);
  kolt_editor_render_decorations(
      h_, R"([{"x":100,"y":60,"w":120,"h":20,"color":"#f44747","type":"underline-wavy"}])");
  kolt_editor_begin_selections(h_, 1);
  kolt_editor_add_selection_rect(h_, gutter() + 10 * cw_, 40, 14 * cw_, 20);
  kolt_editor_set_cursor(h_, gutter() + 24 * cw_, 40, 0);
  kolt_editor_render_ghost_text(h_, " // suggestion", gutter() + 26 * cw_, 40, "");
  const QImage image = editor_.paint();
  const QString dir = QString::fromUtf8(ZANFO_NATIVE_VIEW_SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QDir(dir).filePath("native_view_frame.png")));
}

}  // namespace
}  // namespace zanfo::native_view

// Wide characters through the real view, with real key and mouse events offscreen: on lines of
// ASCII, CJK, emoji, a mix and Turkish letters the caret after End, Home, a click on a glyph,
// a Shift+End selection and the sideways scroll of a 2 MB line stand at the edges of the glyphs
// as the view draws them, in the cells each character takes (two for a wide one). The glyphs'
// edges are read from the painted pixels; the test fonts have no CJK glyphs, so those draw as
// the font's box, which must still keep to its two cells.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "base/text_cells.h"
#include "tests/editor/zorva/real_view_fixture.h"

namespace zanfo::editor::zorva {
namespace {

constexpr double kWidth = 700;
constexpr double kHeight = 200;
constexpr double kLineHeight = 19.5;  // font size 13

struct Row {
  const char* name;
  std::string unit;  // repeated to make the line
  int unitCells;
};

const Row kRows[] = {
    {"ASCII", "name", 4},
    {"CJK", "\xE5\x90\x8D\xE5\x89\x8D", 4},        // 名前
    {"emoji", "\xF0\x9F\x98\x80\xE2\x98\x95", 4},  // 😀☕
    {"mixed",
     "a\xE4\xB8\xAD\xF0\x9F\x98\x80\xC4\xB1"
     "e\xCC\x81",
     7},                                                         // a中😀ıé (e and an accent)
    {"Turkish letters", "\xC4\xB1\xC4\xB0\xC4\x9F\xC5\x9F", 4},  // ıİğş
};

class WideCells : public testing::RealView {
 protected:
  WideCells() : RealView(kWidth, kHeight) {}

  double caretX() {
    EXPECT_TRUE(state().primary_cursor);
    return state().primary_cursor ? state().primary_cursor->x : -1;
  }
  // Where the view model puts the left edge of a column of line 0.
  double columnX(std::int64_t column) {
    return gutter() + static_cast<double>(editor().viewModel().cellOf(0, column)) * charWidth() -
           scrollLeft();
  }

  // The columns of the first line's row where glyphs are painted: pixels that differ from the
  // row's own background, read at the view's right edge, where no text reaches. The caret's two
  // pixels are left out.
  std::vector<bool> inkOfFirstRow() {
    const QImage image = paint();
    const double caret = caretX();
    const QColor background = image.pixelColor(image.width() - 2, 2);
    std::vector<bool> ink(static_cast<std::size_t>(image.width()), false);
    for (int x = 0; x < image.width(); ++x) {
      if (x >= static_cast<int>(caret) - 1 && x <= static_cast<int>(caret) + 2) continue;
      for (int y = 1; y < static_cast<int>(kLineHeight) - 1; ++y)
        if (image.pixelColor(x, y) != background) ink[static_cast<std::size_t>(x)] = true;
    }
    return ink;
  }
  // Whether any column of [from, to) has ink.
  static bool inked(const std::vector<bool>& ink, double from, double to) {
    for (auto x = static_cast<std::int64_t>(std::ceil(from)); x < static_cast<std::int64_t>(to);
         ++x)
      if (x >= 0 && x < static_cast<std::int64_t>(ink.size()) && ink[static_cast<std::size_t>(x)])
        return true;
    return false;
  }
  // The glyph before the caret ends at its edge: it is drawn in its cells, cells wide, and
  // nothing is drawn in the cells after the caret.
  void expectGlyphEndsAtCaret(const std::vector<bool>& ink, int cells) {
    const double x = caretX();
    EXPECT_TRUE(inked(ink, x - cells * charWidth(), x)) << "the glyph before the caret, at " << x;
    EXPECT_FALSE(inked(ink, x + 3, x + 3 * charWidth())) << "nothing after the line's end at " << x;
  }
};

// The row's unit repeated to at least the given length.
std::string lineOf(const Row& row, std::size_t bytes) {
  std::string line;
  while (line.size() < bytes)
    line += row.unit;
  return line;
}

TEST_F(WideCells, CaretsSelectionsAndClicksStandAtTheEdgesOfTheGlyphs) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string line = row.unit + row.unit + row.unit;
    const std::int64_t cells = cellsOf(line);
    ASSERT_EQ(cells, 3 * row.unitCells);
    open(line + "\nend");

    // End: after the last glyph, as many cells in as the line takes.
    key(Qt::Key_End);
    EXPECT_EQ(editor().getCursorColumn(), static_cast<std::int64_t>(line.size()));
    EXPECT_DOUBLE_EQ(caretX(), gutter() + static_cast<double>(cells) * charWidth());
    expectGlyphEndsAtCaret(inkOfFirstRow(), 2);
    const double endX = caretX();

    // Home: before the first glyph, which is drawn right after it.
    key(Qt::Key_Home);
    EXPECT_DOUBLE_EQ(caretX(), gutter());
    const std::vector<bool> ink = inkOfFirstRow();
    EXPECT_TRUE(inked(ink, gutter() + 2, gutter() + 2 * charWidth())) << "the first glyph";

    // Shift+End: the selection runs from the line's start to the edge the caret stood at.
    key(Qt::Key_End, Qt::ShiftModifier);
    ASSERT_EQ(state().selections.size(), 1u);
    EXPECT_DOUBLE_EQ(state().selections[0].x, gutter());
    EXPECT_DOUBLE_EQ(state().selections[0].x + state().selections[0].w, endX);
    EXPECT_DOUBLE_EQ(caretX(), endX);

    // A click on each glyph of the second unit: on its left part the caret goes before it, on
    // its right part after it, and each time it stands at the glyph's edge.
    for (std::int64_t at = static_cast<std::int64_t>(row.unit.size());
         at < static_cast<std::int64_t>(2 * row.unit.size());) {
      const Utf8Character c = decodeUtf8At(line, static_cast<std::size_t>(at));
      const int width = cellWidth(c.codePoint);
      const auto next = at + static_cast<std::int64_t>(c.length);
      if (width == 0) {
        at = next;
        continue;
      }
      const double left = columnX(at);
      click({left + width * charWidth() * 0.3, kLineHeight / 2});
      EXPECT_EQ(editor().getCursorColumn(), at) << "left part of the glyph at byte " << at;
      EXPECT_DOUBLE_EQ(caretX(), left);
      // Marks after the character stay with it.
      std::int64_t after = next;
      while (after < static_cast<std::int64_t>(line.size()) &&
             cellWidth(decodeUtf8At(line, static_cast<std::size_t>(after)).codePoint) == 0) {
        after +=
            static_cast<std::int64_t>(decodeUtf8At(line, static_cast<std::size_t>(after)).length);
      }
      click({left + width * charWidth() * 0.7, kLineHeight / 2});
      EXPECT_EQ(editor().getCursorColumn(), after) << "right part of the glyph at byte " << at;
      EXPECT_DOUBLE_EQ(caretX(), left + width * charWidth());
      EXPECT_TRUE(inked(inkOfFirstRow(), left, left + width * charWidth())) << "drawn in its cells";
      at = next;
    }
  }
}

TEST_F(WideCells, EndOnATwoMegabyteLineScrollsToTheCaretAndTypingLandsThere) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string line = lineOf(row, 2'000'000);
    open(line + "\nend");

    key(Qt::Key_End);
    EXPECT_EQ(editor().getCursorColumn(), static_cast<std::int64_t>(line.size()));
    const double x = caretX();
    EXPECT_GT(scrollLeft(), 0);
    EXPECT_DOUBLE_EQ(x, gutter() + static_cast<double>(cellsOf(line)) * charWidth() - scrollLeft());
    EXPECT_GE(x, gutter());
    EXPECT_LE(x + 2 * charWidth(), kWidth) << "two cells of room after the caret";
    expectGlyphEndsAtCaret(inkOfFirstRow(), 2);

    // A typed letter is drawn in the cell after the glyphs, where the caret stood, and the caret
    // goes one cell on (the view may follow it by a cell).
    QTest::keyClick(&view(), Qt::Key_Q, Qt::ShiftModifier);
    tick();
    const double q = caretX() - charWidth();
    EXPECT_DOUBLE_EQ(q, gutter() + static_cast<double>(cellsOf(line)) * charWidth() - scrollLeft());
    EXPECT_TRUE(inked(inkOfFirstRow(), q, q + charWidth())) << "Q at the caret";

    key(Qt::Key_Home);
    EXPECT_EQ(scrollLeft(), 0);
    EXPECT_DOUBLE_EQ(caretX(), gutter());
  }
}

}  // namespace
}  // namespace zanfo::editor::zorva

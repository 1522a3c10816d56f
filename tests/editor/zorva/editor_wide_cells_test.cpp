// Wide characters and clusters through the real view, with real key and mouse events offscreen:
// on the lines of cluster_rows.h (ASCII, CJK, emoji, a mix, Turkish letters, an accent, a skin
// tone, a family, a flag, jamo, malformed bytes) the caret after End, Home, a click on either
// half of a glyph, a Shift+End selection and the sideways scroll of a 2 MB line stand at the
// edges of the glyphs as the view draws them, in the cells each cluster takes (two for a wide
// one). The glyphs' edges are read from the painted pixels; the test fonts have no CJK or emoji
// glyphs, so those draw as the font's boxes, which must still keep to the cluster's cells.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "tests/editor/zorva/cluster_rows.h"
#include "tests/editor/zorva/real_view_fixture.h"

namespace zanfo::editor::zorva {
namespace {

constexpr double kWidth = 700;
constexpr double kHeight = 200;

using testing::kRows;
using testing::Piece;
using testing::Row;

class WideCells : public testing::RealView {
 protected:
  WideCells() : RealView(kWidth, kHeight) {}

  // Where the view model puts the left edge of a column of line 0.
  double columnX(std::int64_t column) {
    return gutter() + static_cast<double>(editor().viewModel().cellOf(0, column)) * charWidth() -
           scrollLeft();
  }
  std::vector<bool> inkOfFirstRow() { return inkOfRow(0, kLineHeight); }

  // The glyph before the caret ends at its edge: it is drawn in its cells, cells wide, and
  // nothing is drawn in the cells after the caret.
  void expectGlyphEndsAtCaret(const std::vector<bool>& ink, int cells) {
    const double x = caretX();
    EXPECT_TRUE(inked(ink, x - cells * charWidth(), x)) << "the glyph before the caret, at " << x;
    EXPECT_FALSE(inked(ink, x + 3, x + 3 * charWidth())) << "nothing after the line's end at " << x;
  }
};

// The row's unit repeated to at least the given length, and the cells it takes.
std::string lineOf(const Row& row, std::size_t bytes, std::int64_t& cells) {
  std::string line;
  cells = 0;
  while (line.size() < bytes) {
    line += row.unit();
    cells += row.unitCells();
  }
  return line;
}

TEST_F(WideCells, CaretsSelectionsAndClicksStandAtTheEdgesOfTheGlyphs) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string unit = row.unit();
    const std::string line = unit + unit + unit;
    const std::int64_t cells = 3 * row.unitCells();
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

    // A click on each glyph of the second unit: on its left part the caret goes before its
    // cluster, on its right part after it, and each time it stands at the glyph's edge.
    auto at = static_cast<std::int64_t>(unit.size());
    for (const Piece& piece : row.pieces) {
      const double left = columnX(at);
      const auto end = at + static_cast<std::int64_t>(piece.text.size());
      click({left + piece.cells * charWidth() * 0.3, kLineHeight / 2});
      EXPECT_EQ(editor().getCursorColumn(), at) << "left part of the glyph at byte " << at;
      EXPECT_DOUBLE_EQ(caretX(), left);
      click({left + piece.cells * charWidth() * 0.7, kLineHeight / 2});
      EXPECT_EQ(editor().getCursorColumn(), end) << "right part of the glyph at byte " << at;
      EXPECT_DOUBLE_EQ(caretX(), left + piece.cells * charWidth());
      EXPECT_TRUE(inked(inkOfFirstRow(), left, left + piece.cells * charWidth()))
          << "drawn in its cells";
      at = end;
    }
  }
}

TEST_F(WideCells, EndOnATwoMegabyteLineScrollsToTheCaretAndTypingLandsThere) {
  for (const Row& row : kRows) {
    if (!row.longLine) continue;
    SCOPED_TRACE(row.name);
    std::int64_t cells = 0;
    const std::string line = lineOf(row, 2'000'000, cells);
    open(line + "\nend");

    key(Qt::Key_End);
    EXPECT_EQ(editor().getCursorColumn(), static_cast<std::int64_t>(line.size()));
    const double x = caretX();
    EXPECT_GT(scrollLeft(), 0);
    EXPECT_DOUBLE_EQ(x, gutter() + static_cast<double>(cells) * charWidth() - scrollLeft());
    EXPECT_GE(x, gutter());
    EXPECT_LE(x + 2 * charWidth(), kWidth) << "two cells of room after the caret";
    expectGlyphEndsAtCaret(inkOfFirstRow(), 2);

    // A typed letter is drawn in the cell after the glyphs, where the caret stood, and the caret
    // goes one cell on (the view may follow it by a cell).
    QTest::keyClick(&view(), Qt::Key_Q, Qt::ShiftModifier);
    tick();
    const double q = caretX() - charWidth();
    EXPECT_DOUBLE_EQ(q, gutter() + static_cast<double>(cells) * charWidth() - scrollLeft());
    EXPECT_TRUE(inked(inkOfFirstRow(), q, q + charWidth())) << "Q at the caret";

    key(Qt::Key_Home);
    EXPECT_EQ(scrollLeft(), 0);
    EXPECT_DOUBLE_EQ(caretX(), gutter());
  }
}

}  // namespace
}  // namespace zanfo::editor::zorva

// Characters as the user sees them through the real view, with real key and mouse events
// offscreen, on the lines of cluster_rows.h (an accent, a skin tone, a family, a flag, jamo,
// malformed bytes, and the wide characters): Right and Left step over whole clusters, Backspace
// and Delete take whole clusters (an accent alone from its letter), a letter typed after a step
// lands between clusters, and Up and Down to and from an ASCII line keep the cell the caret
// stood at. Each time the caret stands at the edge of the glyphs as the view draws them.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/editor/zorva/cluster_rows.h"
#include "tests/editor/zorva/real_view_fixture.h"

namespace zanfo::editor::zorva {
namespace {

using testing::kAcuteE;
using testing::kRows;
using testing::Piece;
using testing::Row;

// A place between clusters of the first line: its byte and the cells before it.
struct Boundary {
  std::int64_t byte;
  std::int64_t cell;
};

class ClustersOnScreen : public testing::RealView {
 protected:
  ClustersOnScreen() : RealView(700, 200) {}

  // The row's unit twice over an ASCII line as wide, and the boundaries of the first line.
  void openRow(const Row& row) {
    line_ = row.unit() + row.unit();
    boundaries_ = {{0, 0}};
    for (int twice = 0; twice < 2; ++twice) {
      for (const Piece& piece : row.pieces) {
        boundaries_.push_back(
            {boundaries_.back().byte + static_cast<std::int64_t>(piece.text.size()),
             boundaries_.back().cell + piece.cells});
      }
    }
    open(line_ + "\n" + std::string(static_cast<std::size_t>(boundaries_.back().cell) + 4, 'a'));
  }
  double cellX(std::int64_t cell) { return gutter() + static_cast<double>(cell) * charWidth(); }
  void clickAt(std::int64_t cell, int line) { click({cellX(cell), kLineHeight * (line + 0.5)}); }
  void expectCaretAt(int line, std::int64_t column, std::int64_t cell) {
    EXPECT_EQ(editor().getCursorLine(), line);
    EXPECT_EQ(editor().getCursorColumn(), column);
    EXPECT_DOUBLE_EQ(caretX(), cellX(cell));
  }
  std::string firstLine() { return editor().document().buffer.getLine(0); }
  void typeQ() {
    QTest::keyClicks(&view(), "Q");
    tick();
  }

  std::string line_;
  std::vector<Boundary> boundaries_;
};

TEST_F(ClustersOnScreen, RightAndLeftStepOverWholeClustersToTheEdgesOfTheirGlyphs) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    openRow(row);
    for (std::size_t k = 1; k < boundaries_.size(); ++k) {
      key(Qt::Key_Right);
      expectCaretAt(0, boundaries_[k].byte, boundaries_[k].cell);
      EXPECT_TRUE(inked(inkOfRow(0, kLineHeight), cellX(boundaries_[k - 1].cell),
                        cellX(boundaries_[k].cell)))
          << "the glyph before the caret, in its cells";
    }
    for (std::size_t k = boundaries_.size() - 1; k-- > 0;) {
      key(Qt::Key_Left);
      expectCaretAt(0, boundaries_[k].byte, boundaries_[k].cell);
    }
    // A letter typed after a step goes after the whole first cluster.
    key(Qt::Key_Right);
    typeQ();
    const std::string& first = row.pieces.front().text;
    EXPECT_EQ(firstLine(), first + "Q" + line_.substr(first.size()));
  }
}

TEST_F(ClustersOnScreen, BackspaceAndDeleteTakeWholeClustersButAnAccentAloneFromItsLetter) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    for (std::size_t k = 0; k < row.pieces.size(); ++k) {
      const Piece& piece = row.pieces[k];
      openRow(row);
      const Boundary before = boundaries_[k];
      const std::string rest = line_.substr(static_cast<std::size_t>(boundaries_[k + 1].byte));
      // Backspace after the cluster: of a letter and its accent, the accent goes.
      clickAt(boundaries_[k + 1].cell, 0);
      key(Qt::Key_Backspace);
      const std::string left = piece.text == kAcuteE ? "e" : "";
      EXPECT_EQ(firstLine(), line_.substr(0, static_cast<std::size_t>(before.byte)) + left + rest)
          << "Backspace after piece " << k;
      expectCaretAt(0, before.byte + static_cast<std::int64_t>(left.size()),
                    before.cell + (left.empty() ? 0 : 1));
      // Delete before the cluster takes it whole.
      openRow(row);
      clickAt(before.cell, 0);
      key(Qt::Key_Delete);
      EXPECT_EQ(firstLine(), line_.substr(0, static_cast<std::size_t>(before.byte)) + rest)
          << "Delete before piece " << k;
      expectCaretAt(0, before.byte, before.cell);
    }
  }
}

TEST_F(ClustersOnScreen, UpAndDownKeepTheCellTheCaretStoodAt) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    openRow(row);
    // From each boundary down to the ASCII line and back: the same cell both ways.
    for (const Boundary& at : boundaries_) {
      clickAt(at.cell, 0);
      key(Qt::Key_Down);
      expectCaretAt(1, at.cell, at.cell);
      key(Qt::Key_Up);
      expectCaretAt(0, at.byte, at.cell);
    }
    // From each cell of the ASCII line up to the nearest boundary (an exact half to the
    // cluster's start), and down again to the same cell.
    for (std::int64_t cell = 0; cell <= boundaries_.back().cell; ++cell) {
      const Boundary* nearest = &boundaries_.front();
      for (const Boundary& at : boundaries_) {
        if (std::abs(at.cell - cell) < std::abs(nearest->cell - cell)) nearest = &at;
      }
      clickAt(cell, 1);
      key(Qt::Key_Up);
      expectCaretAt(0, nearest->byte, nearest->cell);
      key(Qt::Key_Down);
      expectCaretAt(1, cell, cell);
    }
  }
}

}  // namespace
}  // namespace zanfo::editor::zorva

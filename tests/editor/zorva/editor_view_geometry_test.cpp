// Where the real view shows things, driven with real key, wheel and mouse events offscreen: a
// line longer than the view scrolls sideways with the caret, the wheel scrolls it sideways, the
// gutter stays put, and in a folded document the frames, the caret, the selection and clicks all
// use the rows folding leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/zorva/native_editor_ffi.h"
#include "editor/zorva/widget.h"
#include "native_view/src/editor_view/editor_view.h"
#include "native_view/src/lib/live_editors.h"
#include "tests/editor/zorva/real_view_fixture.h"

namespace zanfo::editor::zorva {
namespace {

constexpr double kWidth = 600;
constexpr double kHeight = 400;
constexpr double kLineHeight = 19.5;  // font size 13

class ViewGeometry : public testing::RealView {
 protected:
  ViewGeometry() : RealView(kWidth, kHeight) {}

  void wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent event({100, 100}, view().mapToGlobal(QPointF(100, 100)), {}, angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view(), &event);
    tick();
  }
  // The frame line of a document line counted from 0, as the view holds it.
  std::optional<native_view::RenderLine> frameLine(std::int64_t line) {
    for (const native_view::RenderLine& shown : state().frame_lines) {
      if (shown.line == line + 1) return shown;
    }
    return std::nullopt;
  }
  // Whether anything but the editor's background is painted in the rectangle.
  static bool inked(const QImage& image, QRectF area) {
    const QColor background = image.pixelColor(static_cast<int>(kWidth) - 2, image.height() - 2);
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) {
        if (image.pixelColor(x, y) != background) return true;
      }
    }
    return false;
  }
};

// A string member far wider than the view, then a short line.
std::string longLineDocument(int valueLength) {
  return "{\"value\": \"" + std::string(static_cast<std::size_t>(valueLength), 'v') + "\"}\nend";
}

TEST_F(ViewGeometry, EndOnALongLineScrollsTheViewSoTheCaretAndTheTextAroundItShow) {
  open(longLineDocument(3000));
  key(Qt::Key_End);
  ASSERT_TRUE(state().primary_cursor);
  const double caretX = state().primary_cursor->x;
  EXPECT_GT(scrollLeft(), 0);
  EXPECT_GE(caretX, gutter());
  EXPECT_LE(caretX + 2, kWidth);
  // The caret stands where the frame draws the line's last column.
  const double lastColumn = static_cast<double>(editor().getCursorColumn());
  EXPECT_DOUBLE_EQ(caretX, gutter() + lastColumn * charWidth() - scrollLeft());
  const QImage image = paint();
  EXPECT_TRUE(inked(image, {caretX - 3 * charWidth(), 2, 2 * charWidth(), kLineHeight - 4}))
      << "the text before the caret is drawn";

  key(Qt::Key_Home);
  EXPECT_EQ(scrollLeft(), 0);
  EXPECT_DOUBLE_EQ(state().primary_cursor->x, gutter());
}

// A click to the right of a short line's end, while a long line is scrolled to its end, puts the
// caret at the short line's end: the view follows it there at once, not at the next key.
TEST_F(ViewGeometry, AClickOnAShortLineBringsTheViewBackToItsCaret) {
  open(longLineDocument(3000));
  key(Qt::Key_End);
  ASSERT_GT(scrollLeft(), 0);
  click({kWidth / 2, kLineHeight * 1.5});
  EXPECT_EQ(editor().getCursorLine(), 1);
  EXPECT_EQ(editor().getCursorColumn(), 3);
  ASSERT_TRUE(state().primary_cursor);
  const double caretX = state().primary_cursor->x;
  EXPECT_DOUBLE_EQ(caretX, gutter() + 3 * charWidth() - scrollLeft());
  EXPECT_GE(caretX, gutter());
  EXPECT_LE(caretX + 2, kWidth);
  EXPECT_TRUE(inked(paint(), {gutter(), kLineHeight + 2, caretX - gutter(), kLineHeight - 4}))
      << "the short line's text is drawn before the caret";
}

// Also when the last key over-types a closing bracket that the opening one put there.
TEST_F(ViewGeometry, TypingAtTheEndOfALongLineKeepsTheCaretInView) {
  open(longLineDocument(200));
  key(Qt::Key_End);
  for (int i = 0; i < 40; ++i)
    QTest::keyClick(&view(), Qt::Key_X);
  QTest::keyClicks(&view(), "(ab)");
  tick();
  EXPECT_EQ(editor().getCursorColumn(), 200 + 13 + 40 + 4);
  ASSERT_TRUE(state().primary_cursor);
  EXPECT_DOUBLE_EQ(
      state().primary_cursor->x,
      gutter() + static_cast<double>(editor().getCursorColumn()) * charWidth() - scrollLeft());
  EXPECT_LE(state().primary_cursor->x + 2 * charWidth(), kWidth) << "two cells of room";
}

TEST_F(ViewGeometry, ShiftWheelAndTheHorizontalWheelScrollSidewaysWithTheGutterInPlace) {
  open(longLineDocument(3000));
  const QImage before = paint();
  const double g = gutter();
  wheel({0, -120}, Qt::ShiftModifier);
  const double afterShiftWheel = scrollLeft();
  EXPECT_GT(afterShiftWheel, 0) << "Shift and the wheel turned towards the user: to the right";
  wheel({-120, 0});
  EXPECT_GT(scrollLeft(), afterShiftWheel) << "tilted right";
  wheel({120, 0});
  EXPECT_DOUBLE_EQ(scrollLeft(), afterShiftWheel) << "tilted left";
  EXPECT_EQ(editor().viewModel().viewport.scroll.scrollTop(), 0);

  const QImage after = paint();
  EXPECT_EQ(before.copy(0, 0, static_cast<int>(g) - 1, static_cast<int>(kLineHeight) * 2),
            after.copy(0, 0, static_cast<int>(g) - 1, static_cast<int>(kLineHeight) * 2))
      << "the gutter and its numbers stay put";
  EXPECT_NE(before.copy(static_cast<int>(g) + 1, 0, 200, static_cast<int>(kLineHeight)),
            after.copy(static_cast<int>(g) + 1, 0, 200, static_cast<int>(kLineHeight)))
      << "the text moved";
}

TEST_F(ViewGeometry, AClickAfterASidewaysScrollLandsOnTheColumnDrawnThere) {
  open(longLineDocument(3000));
  for (int i = 0; i < 5; ++i)
    wheel({-120, 0});
  const double offset = scrollLeft();
  ASSERT_GT(offset, 0);
  const double cw = charWidth();
  const double x = gutter() + 20 * cw + cw / 4;
  click({x, kLineHeight / 2});
  const auto expectedColumn =
      static_cast<std::int64_t>(std::nearbyint((x - gutter() + offset) / cw));
  EXPECT_EQ(editor().getCursorColumn(), expectedColumn);
  EXPECT_EQ(scrollLeft(), offset) << "a click in view does not scroll";
  EXPECT_DOUBLE_EQ(state().primary_cursor->x,
                   gutter() + static_cast<double>(expectedColumn) * cw - offset);
}

// A 34-line document whose member "inner" spans lines 1 to 31: folding it hides the 29 lines
// from 2 to 30, and its closing brace stays.
std::string foldedDocument() {
  std::string text = "{\n  \"inner\": {\n";
  for (int i = 2; i <= 29; ++i)
    text += "    \"k" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
  text += "    \"last\": 0\n  },\n  \"b\": 1\n}";
  return text;
}

TEST_F(ViewGeometry, FramesTheCaretSelectionsAndClicksAgreeOnFoldedRows) {
  // Lines 2 to 30 are folded away; lines are counted from 0.
  struct Case {
    const char* name;
    std::int64_t caretBefore;  // where the caret stands when the fold is made
    bool byCommand;            // folded by the fold command at line 1, else by the fold state
    std::int64_t caretLine;    // where the caret stands after
    std::int64_t caretRow;     // the row that line shows on
  };
  const Case cases[] = {
      {"a fold above the caret", 32, false, 32, 3},
      {"a fold around the caret, made on the caret's line", 1, true, 1, 1},
      {"a fold that takes the caret's line: the caret goes to its first line", 12, false, 1, 1},
      {"a fold below the caret", 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(foldedDocument());
    EditorViewModel& vm = editor().viewModel();
    vm.cursorManager.reset(c.caretBefore, 2);
    vm.afterEdit();
    if (c.byCommand) {
      ASSERT_TRUE(vm.executeCommand("editor.action.fold"));
    } else {
      vm.ensureFoldRanges();
      vm.foldState.fold(1);
      vm.updateFoldRanges();
      vm.afterEdit();
    }
    ASSERT_EQ(vm.viewport.hiddenLines().size(), 29u);
    tick();
    EXPECT_EQ(editor().getCursorLine(), c.caretLine);

    // The frame draws the caret's line on the caret's row, and the caret there.
    const auto line = frameLine(c.caretLine);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->y, static_cast<double>(c.caretRow) * kLineHeight);
    ASSERT_TRUE(state().primary_cursor);
    EXPECT_DOUBLE_EQ(state().primary_cursor->y, line->y);
    // No hidden line is drawn, and the shown lines stand one row apart.
    for (std::size_t i = 0; i < state().frame_lines.size(); ++i) {
      EXPECT_FALSE(vm.viewport.hiddenLines().contains(state().frame_lines[i].line - 1));
      if (i > 0) {
        EXPECT_DOUBLE_EQ(state().frame_lines[i].y - state().frame_lines[i - 1].y, kLineHeight);
      }
    }

    // A click on every shown row lands on the line drawn there.
    for (const native_view::RenderLine& shown : std::vector(state().frame_lines)) {
      if (shown.y < 0 || shown.y + kLineHeight > kHeight) continue;
      click({gutter() + charWidth() / 4, shown.y + kLineHeight / 2});
      EXPECT_EQ(editor().getCursorLine(), shown.line - 1);
      EXPECT_DOUBLE_EQ(state().primary_cursor->y, shown.y);
    }

    // A selection over the fold: one rectangle per shown line, on the rows the frame draws.
    vm.cursorManager.reset(0, 0);
    vm.cursorManager.moveToPosition(33, 1, true);  // to the end of the last line
    vm.afterEdit();
    tick();
    std::vector<double> lineTops;
    for (const native_view::RenderLine& shown : state().frame_lines)
      lineTops.push_back(shown.y);
    std::vector<double> selectionTops;
    for (const native_view::SelectionRegion& region : state().selections)
      selectionTops.push_back(region.y);
    EXPECT_EQ(selectionTops, lineTops);
  }
}

// Scrolling ends where the shown rows end: the last line can come to the top, no further.
TEST_F(ViewGeometry, AFoldedDocumentScrollsOnlyAsFarAsItsRows) {
  std::string text = foldedDocument();
  for (int i = 0; i < 40; ++i)
    text += "\n// " + std::to_string(i);
  open(text);
  EditorViewModel& vm = editor().viewModel();
  vm.cursorManager.reset(1, 0);
  ASSERT_TRUE(vm.executeCommand("editor.action.fold"));
  tick();
  for (int i = 0; i < 20; ++i)
    wheel({0, -120});
  const double rows = static_cast<double>(vm.document.buffer.getLineCount()) - 29;
  EXPECT_DOUBLE_EQ(vm.viewport.scroll.scrollTop(), rows * kLineHeight - kHeight);
  const auto last = frameLine(vm.document.buffer.getLineCount() - 1);
  ASSERT_TRUE(last);
  EXPECT_DOUBLE_EQ(last->y + kLineHeight, kHeight) << "the last line ends at the view's bottom";
}

}  // namespace
}  // namespace zanfo::editor::zorva

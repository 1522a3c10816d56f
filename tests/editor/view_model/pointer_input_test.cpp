#include <gtest/gtest.h>

#include <string>

#include "tests/editor/support/view_model_fixture.h"

namespace zanfo::editor::testing {
namespace {

// Twelve lines of at least ten bytes: line n is "line nn abcdef".
std::string twelveLines() {
  std::string text;
  for (int n = 0; n < 12; ++n) {
    if (n > 0) text += '\n';
    text += "line ";
    if (n < 10) text += '0';
    text += std::to_string(n);
    text += " abcdef";
  }
  return text;
}

MouseEvent click(double x, double y, std::int64_t count = 1) {
  MouseEvent event;
  event.x = x;
  event.y = y;
  event.clickCount = count;
  return event;
}

// Line height 21, character width 8, gutter 52.
TEST(PixelToPosition, RoundsHalvesToEvenAndHoldsToTheText) {
  // Appended: GCC 12's optimiser warns falsely about a literal plus a string.
  std::string marked = "|";
  marked += twelveLines();
  ViewModelFixture fixture(marked);
  EditorViewModel& vm = fixture.viewModel;
  vm.onResize(800, 600);
  ASSERT_EQ(vm.gutterWidth(), 52);
  const struct {
    double x, y;
    TextPosition expected;
  } cases[] = {
      {52, 0, {0, 0}},    {56, 21, {1, 0}},  {64, 10, {0, 2}},     {72, 10, {0, 2}},
      {80, 10, {0, 4}},   {20, 30, {1, 0}},  {52, 99999, {11, 0}}, {52, -40, {0, 0}},
      {9999, 0, {0, 14}}, {59.9, 0, {0, 1}},
  };
  for (const auto& c : cases) {
    const TextPosition at = vm.pixelToPosition(c.x, c.y);
    EXPECT_EQ(at, c.expected) << c.x << "," << c.y << " gave " << at.line << ":" << at.column;
  }
  vm.onResize(800, 42);
  vm.onScroll({0, 210});
  EXPECT_EQ(vm.pixelToPosition(52, 0), (TextPosition{10, 0}));
}

TEST(PixelToPosition, CountsCharactersNotBytesAndSkipsFoldedLines) {
  ViewModelFixture fixture("|éèê abc\nl1\nl2\nl3\nl4");
  EditorViewModel& vm = fixture.viewModel;
  // Cell 2 is behind two characters of two bytes each.
  EXPECT_EQ(vm.pixelToPosition(52 + 16, 0), (TextPosition{0, 4}));
  EXPECT_EQ(vm.pixelToPosition(52 + 20, 0), (TextPosition{0, 4}));
  EXPECT_EQ(vm.pixelToPosition(52 + 28, 0), (TextPosition{0, 7}));
  // Lines 2 and 3 folded away: the third row shows line 4.
  vm.viewport.setHiddenLines({2, 3});
  EXPECT_EQ(vm.pixelToPosition(52, 21 * 2 + 1), (TextPosition{4, 0}));
  EXPECT_EQ(vm.pixelToPosition(52, 21 * 9), (TextPosition{4, 0}));
  EXPECT_EQ(vm.visualRowOf(4), 2);
  EXPECT_EQ(vm.lineAtVisualRow(1), 1);
}

TEST(PointerInput, ClicksPlaceAddExtendAndSelect) {
  const struct {
    const char* name;
    const char* before;
    MouseEvent event;
    const char* after;
  } cases[] = {
      {"single click", "|fooBar baz\nx", click(52 + 8 * 4, 1), "fooB|ar baz\nx"},
      {"double click selects the word", "|fooBar baz\nx", click(52 + 8 * 4, 1, 2),
       "foo<Bar>| baz\nx"},
      {"triple click selects the line", "a\nb\nc|c\nd\ne", click(52 + 8, 21 * 2 + 1, 3),
       "a\nb\n<cc\n>|d\ne"},
      {"triple click on the last line", "a\nab|c", click(60, 22, 3), "a\n<abc>|"},
      {"four clicks count as one", "ab|c", click(52 + 8, 1, 4), "a|bc"},
      {"shift click extends", "a|bcd",
       [] {
         MouseEvent e = click(52 + 8 * 3, 1);
         e.shiftKey = true;
         return e;
       }(),
       "a<bc>|d"},
      {"shift double click selects no word", "a|bcd",
       [] {
         MouseEvent e = click(52 + 8 * 3, 1, 2);
         e.shiftKey = true;
         return e;
       }(),
       "a<bc>|d"},
      {"alt click adds a cursor", "a|bcd",
       [] {
         MouseEvent e = click(52 + 8 * 3, 1);
         e.altKey = true;
         e.shiftKey = true;
         return e;
       }(),
       "a|bc|d"},
      {"alt click on a cursor adds none", "a|bcd",
       [] {
         MouseEvent e = click(52 + 8, 1);
         e.altKey = true;
         return e;
       }(),
       "a|bcd"},
  };
  for (const auto& c : cases) {
    ViewModelFixture fixture(c.before);
    fixture.viewModel.onMouseDown(c.event);
    EXPECT_EQ(fixture.print(), c.after) << c.name;
    EXPECT_GE(fixture.notifications, 1) << c.name;
    // The host's caret copy shows the first cursor, whatever the press did.
    const CursorState& first = *fixture.viewModel.cursors().front();
    const DirectCursorState copy = fixture.viewModel.directCursor();
    EXPECT_EQ(copy.line, first.line) << c.name;
    EXPECT_EQ(copy.col, first.column) << c.name;
    EXPECT_EQ(copy.anchorLine, first.selectionAnchor ? first.selectionAnchor->line : -1) << c.name;
  }
}

// A wide character takes two cells and a joining mark none: a click lands on the nearer edge of
// the character under it, the middle of a wide one going to its start, and an edge after a
// letter is taken behind its marks.
TEST(PointerInput, ClicksCountTheCellsEachCharacterTakes) {
  const char* const ideographs = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
  const struct {
    const char* name;
    std::string before;
    double cell;
    int clicks;
    std::string after;
  } cases[] = {
      {"the left part of a wide character", std::string(ideographs) + "ab|", 0.9, 1,
       std::string("|") + ideographs + "ab"},
      {"its middle", std::string(ideographs) + "ab|", 1.0, 1, std::string("|") + ideographs + "ab"},
      {"its right part", std::string(ideographs) + "ab|", 1.2, 1,
       "\xE4\xB8\xAD|\xE6\x96\x87"
       "ab"},
      {"between two wide characters", std::string(ideographs) + "ab|", 2.5, 1,
       "\xE4\xB8\xAD|\xE6\x96\x87"
       "ab"},
      {"after them, one cell each", std::string(ideographs) + "ab|", 4.5, 1,
       std::string(ideographs) + "|ab"},
      {"past the end", std::string("|") + ideographs + "ab", 5.7, 1,
       std::string(ideographs) + "ab|"},
      {"an emoji",
       "\xF0\x9F\x98\x80"
       "a|",
       1.7, 1, "\xF0\x9F\x98\x80|a"},
      {"behind the accent of a letter", "e\xCC\x81x|", 0.6, 1, "e\xCC\x81|x"},
      {"before a letter after an accent", "|e\xCC\x81xy", 1.2, 1, "e\xCC\x81|xy"},
      {"between malformed bytes, a cell and a step each", "\xE0\x80\x80x|", 1.2, 1,
       "\xE0|\x80\x80x"},
      {"after a malformed sequence", "\xE0\x80\x80x|", 2.6, 1, "\xE0\x80\x80|x"},
      {"a double click selects the word under the point", "|ab " + std::string(ideographs), 4.2, 2,
       "ab <" + std::string(ideographs) + ">|"},
  };
  for (const auto& c : cases) {
    ViewModelFixture fixture(c.before);
    fixture.viewModel.onMouseDown(click(52 + 8 * c.cell, 1, c.clicks));
    EXPECT_EQ(fixture.print(), c.after) << c.name;
  }
}

TEST(PointerInput, DragsExtendTheFirstCursorWithThePrimaryButtonOnly) {
  ViewModelFixture fixture("a|bcd\nefgh");
  MouseEvent move = click(52 + 8 * 2, 22);
  move.button = 2;
  fixture.viewModel.onMouseMove(move);
  EXPECT_EQ(fixture.print(), "a|bcd\nefgh");
  EXPECT_EQ(fixture.notifications, 0);
  move.button = 0;
  fixture.viewModel.onMouseMove(move);
  EXPECT_EQ(fixture.print(), "a<bcd\nef>|gh");
  EXPECT_EQ(fixture.viewModel.directCursor(), (DirectCursorState{1, 2, 0, 1}));
  fixture.viewModel.onMouseUp(move);
  EXPECT_EQ(fixture.notifications, 1);
}

TEST(PointerInput, ScrollsWithinTheTextAndTheWidestLineInView) {
  std::string text = "|";
  text.append(300, 'x');
  for (int n = 0; n < 100; ++n)
    text += "\nshort";
  ViewModelFixture fixture(text);
  EditorViewModel& vm = fixture.viewModel;
  vm.onResize(800, 210);
  vm.onScroll({0, 100});
  EXPECT_EQ(vm.scrollState().scrollTop, 100);
  vm.onScroll({0, -50});
  EXPECT_EQ(vm.scrollState().scrollTop, 50);
  vm.onScroll({0, -80});
  EXPECT_EQ(vm.scrollState().scrollTop, 0);
  vm.onScroll({0, 1e9});
  EXPECT_EQ(vm.scrollState().scrollTop, 101 * 21 - 210);
  vm.onScroll({0, -1e9});
  // The long first line in view: the content reaches its end, gutter and caret room included.
  const double width = 60 + 302 * 8;
  EXPECT_EQ(vm.scrollState().scrollWidth, width);
  vm.onScroll({5000, 0});
  EXPECT_EQ(vm.scrollState().scrollLeft, width - 800);
  EXPECT_EQ(fixture.notifications, 7);
}

// The sideways scroll reaches the widest line in view as it stands on screen: its cells, two for
// a wide character or an emoji sequence however many bytes spell it, with room for the caret.
TEST(PointerInput, TheSidewaysScrollCountsTheCellsOfTheWidestLine) {
  const auto repeated = [](std::string_view unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
      text += unit;
    return text;
  };
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  const struct {
    const char* name;
    std::string text;
    double cells;
  } cases[] = {
      {"ASCII", std::string(300, 'x'), 300},
      {"ideographs, three bytes and two cells each", repeated("名", 150), 300},
      {"families, eighteen bytes and two cells each", repeated(family, 50), 100},
      {"a narrow line wider than a longer wide one",
       repeated("名", 100) + "\n" + std::string(250, 'x'), 250},
      {"accents that take no cell of their own", repeated("e\u0301", 120), 120},
  };
  for (const auto& c : cases) {
    ViewModelFixture fixture("|" + c.text);
    EditorViewModel& vm = fixture.viewModel;
    vm.onResize(800, 210);
    vm.onScroll({0, 0});
    EXPECT_EQ(vm.scrollState().scrollWidth, 52 + (c.cells + 2) * 8) << c.name;
  }
}

TEST(PointerInput, ResizeSetsThePageSize) {
  const struct {
    double height;
    std::int64_t page;
  } cases[] = {{600, 27}, {10, 1}, {42, 1}, {63, 2}};
  for (const auto& c : cases) {
    ViewModelFixture fixture("|a");
    fixture.viewModel.onResize(800, c.height);
    EXPECT_EQ(fixture.viewModel.cursorManager.pageSize(), c.page) << c.height;
    EXPECT_EQ(fixture.viewModel.scrollState().viewportHeight, c.height);
    EXPECT_EQ(fixture.notifications, 1);
  }
}

TEST(PointerInput, FocusAndCompositionReachTheCaret) {
  ViewModelFixture fixture("a|");
  EditorViewModel& vm = fixture.viewModel;
  EXPECT_EQ(vm.cursorRenderState(), (CursorRenderState{true, "line", true, std::nullopt}));
  vm.onBlur();
  EXPECT_EQ(vm.cursorRenderState(), (CursorRenderState{false, "line", false, std::nullopt}));
  vm.onFocus();
  EXPECT_EQ(fixture.notifications, 2);
  vm.onCompositionStart();
  EXPECT_EQ(fixture.notifications, 2);
  vm.onCompositionUpdate("か");
  EXPECT_EQ(vm.cursorRenderState().compositionText, "か");
  EXPECT_EQ(fixture.notifications, 3);
  vm.onCompositionEnd("か");
  EXPECT_EQ(fixture.print(), "aか|");
  EXPECT_EQ(vm.cursorRenderState().compositionText, std::nullopt);
}

KeyEvent key(const char* name, bool shift = false) {
  KeyEvent event;
  event.key = name;
  event.code = name;
  event.shiftKey = shift;
  return event;
}

// The caret keeps two cells of room inside the text area (the view less its gutter of 52):
// keys, typing and drags that take it past an edge scroll the view sideways, and clicks in view
// leave the view where it is.
TEST(CaretInView, TheViewFollowsTheCaretSideways) {
  std::string marked = "|";
  marked += std::string(300, 'a') + "\nshort\n" + std::string(60, 'b');
  ViewModelFixture fixture(marked);
  EditorViewModel& vm = fixture.viewModel;
  vm.onResize(400, 200);
  const auto left = [&] { return vm.viewport.scroll.scrollLeft(); };

  vm.onKeyDown(key("End"));
  EXPECT_EQ(left(), 300 * 8 + 52 + 2 * 8 - 400) << "the caret at column 300";
  fixture.type("x");
  EXPECT_EQ(left(), 301 * 8 + 52 + 2 * 8 - 400);
  vm.onKeyDown(key("ArrowDown"));
  EXPECT_EQ(left(), 5 * 8 - 2 * 8) << "the end of \"short\" two cells in";
  vm.onKeyDown(key("Home"));
  EXPECT_EQ(left(), 0);

  vm.onMouseDown(click(52 + 30 * 8, 1));
  EXPECT_EQ(left(), 0) << "a click in view does not scroll";
  MouseEvent drag = click(52 + 60 * 8, 1);
  vm.onMouseMove(drag);
  EXPECT_EQ(left(), 60 * 8 + 52 + 2 * 8 - 400) << "a drag past the edge does";
}

// End, Shift+End and the move to the document's end on a line of wide characters scroll to the
// cells they take, two each.
TEST(CaretInView, EndOnALineOfWideCharactersScrollsToItsCells) {
  std::string marked = "|short\n";
  for (int i = 0; i < 150; ++i)
    marked += "\xE5\x90\x8D";  // 名
  marked += "x";
  ViewModelFixture fixture(marked);
  EditorViewModel& vm = fixture.viewModel;
  vm.onResize(400, 200);
  const double atTheEnd = 301 * 8 + 52 + 2 * 8 - 400;
  vm.executeCommand("editor.action.moveCursorToDocumentEnd");
  EXPECT_EQ(vm.viewport.scroll.scrollLeft(), atTheEnd);
  vm.onKeyDown(key("Home"));
  EXPECT_EQ(vm.viewport.scroll.scrollLeft(), 0);
  vm.onKeyDown(key("End"));
  EXPECT_EQ(vm.viewport.scroll.scrollLeft(), atTheEnd);
  vm.onKeyDown(key("Home"));
  vm.onKeyDown(key("End", true));
  EXPECT_EQ(vm.viewport.scroll.scrollLeft(), atTheEnd) << "Shift+End";
}

// With a long line scrolled to its end, a click on a short line puts the caret at that line's
// end; the view follows it back as it does after a key, whichever way the click places it.
TEST(CaretInView, AClickOffTheEndOfAShortLineBringsTheViewBackToTheCaret) {
  MouseEvent shiftClick = click(200, 21 + 5);
  shiftClick.shiftKey = true;
  MouseEvent altClick = click(200, 21 + 5);
  altClick.altKey = true;
  const struct {
    const char* name;
    MouseEvent event;
    const char* after;
  } cases[] = {
      {"a click", click(200, 21 + 5), "short|"},
      {"a double click", click(200, 21 + 5, 2), "<short>|"},
      {"a shift click", shiftClick, "<\nshort>|"},
      {"an added cursor", altClick, "short|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewModelFixture fixture(std::string(300, 'a') + "|\nshort");
    EditorViewModel& vm = fixture.viewModel;
    vm.onResize(400, 200);
    vm.onKeyDown(key("End"));
    ASSERT_EQ(vm.viewport.scroll.scrollLeft(), 300 * 8 + 52 + 2 * 8 - 400);
    vm.onMouseDown(c.event);
    EXPECT_NE(fixture.print().find(c.after), std::string::npos) << fixture.print();
    EXPECT_EQ(vm.viewport.scroll.scrollLeft(), 5 * 8 - 2 * 8)
        << "the end of \"short\" two cells in";
  }
}

}  // namespace
}  // namespace zanfo::editor::testing

// The caret, the selection and the touch platform's plain lines as the host draws them itself:
// in the view model's line height, in rows that count only the lines folding shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/zorva/editor_poll.h"
#include "editor/zorva/exported_functions.h"
#include "tests/editor/zorva/polled_editor_fixture.h"

namespace zanfo::editor::zorva {
namespace {

using ::testing::ElementsAre;
using testing::PolledTestEditor;
using testing::viewCalls;

// Each test builds an editor from a text whose "|" marks the caret, sets up folds, scrolling or a
// selection, and clears the call recorder. It then runs a sync function or a tick and compares the
// recorded calls as strings. Where the whole log is compared, an extra, missing or reordered call
// fails the test. Clearing has to come after the setup and just before the calls under test, or
// calls made during setup could end up in the comparison.
class NativeSync : public testing::PollTest {
 protected:
  // Default stream formatting drops trailing zeros, so 63.0 becomes "63" and 19.5 stays "19.5",
  // the form the recorded calls use.
  std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
  }
};

TEST_F(NativeSync, TheCaretIsPlacedInTheViewModelsLineHeightOnItsShownRow) {
  struct Case {
    double fontSize;
    std::vector<std::int64_t> hidden;
    double expectedY;  // the caret on line 3, scrolled by 10 px
  };
  const std::vector<Case> table = {
      {14, {}, 3 * 21 - 10},
      {13, {}, 3 * 19.5 - 10},
      {20, {}, 3 * 30 - 10},
      {13, {1, 2}, 1 * 19.5 - 10},  // lines 1 and 2 folded: line 3 shows on the second row
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.expectedY);
    PolledTestEditor editor("0\n1\n2\nabcd|ef\n4\n5\n6", c.fontSize);
    editor.viewModel.viewport.setHiddenLines(
        std::set<std::int64_t>(c.hidden.begin(), c.hidden.end()));
    // The height of 40 px is less than even the folded text (5 rows of 19.5 px make 97.5), which
    // leaves room to scroll by 10. The assertion below stops the case if the offset was clamped,
    // since every expected y depends on it.
    editor.viewModel.onResize(800, 40);
    editor.viewModel.viewport.scroll.scrollTo(10);
    ASSERT_EQ(editor.viewModel.viewport.scroll.scrollTop(), 10);
    ffi->reset();
    syncCursor(editor.view, editor.viewModel);
    // The caret is at column 4 and a cell is 8 px wide, so x is 32 px past the gutter.
    const double x = 4 * 8 + editor.viewModel.gutterWidth();
    EXPECT_THAT(
        ffi->log(),
        ElementsAre("setCursor(" +
                    number(static_cast<double>(static_cast<std::uint64_t>(editor.view.handle))) +
                    ", " + number(x) + ", " + number(c.expectedY) + ", 0)"));
  }
}

TEST_F(NativeSync, TheSelectionIsOneRectanglePerShownLineFromStartToEnd) {
  PolledTestEditor editor("|0123456789\nabcd\nefghijk\nlast", 13);
  const double gw = editor.viewModel.gutterWidth();
  // The cursor at (0, 3), the anchor at (2, 5): the cursor starts the selection.
  editor.viewModel.cursorManager.reset(2, 5);
  // The last argument keeps the anchor at (2, 5) while the cursor moves; without it there would be
  // no selection to draw.
  editor.viewModel.cursorManager.moveToPosition(0, 3, true);
  editor.viewModel._syncZorvaCursor();
  ffi->reset();
  syncSelections(editor.view, editor.viewModel);
  const auto rect = [&](double x, double y, double w) {
    return "addSelectionRect(1, " + number(x) + ", " + number(y) + ", " + number(w) + ", 19.5)";
  };
  EXPECT_THAT(ffi->log(), ElementsAre("beginSelections(1, 3)", rect(3 * 8 + gw, 0, 7 * 8),
                                      rect(gw, 19.5, 4 * 8), rect(gw, 39, 5 * 8)));

  // Line 1 folded away: no rectangle for it, and line 2 on the second row.
  editor.viewModel.viewport.setHiddenLines({1});
  ffi->reset();
  syncSelections(editor.view, editor.viewModel);
  EXPECT_THAT(ffi->log(), ElementsAre("beginSelections(1, 2)", rect(3 * 8 + gw, 0, 7 * 8),
                                      rect(gw, 19.5, 5 * 8)));

  // No selection, or an empty one: the view's selections are emptied.
  editor.viewModel.cursorManager.reset(1, 2);
  editor.viewModel._syncZorvaCursor();
  ffi->reset();
  syncSelections(editor.view, editor.viewModel);
  setZorvaCursorPos(editor.viewModel, 1, 2);
  syncSelections(editor.view, editor.viewModel);
  EXPECT_THAT(ffi->log(), ElementsAre("beginSelections(1, 0)", "beginSelections(1, 0)"));
}

TEST_F(NativeSync, TheDirectRenderSendsEveryLineOnlyOnTheTouchPlatform) {
  PolledTestEditor editor("|a\nbc\n", 13);
  ffi->reset();
  directRenderText(editor.view, editor.viewModel, "a\nbc\n");
  EXPECT_TRUE(ffi->calls().empty());

  // The flag is switched on after the editor was built, so this also shows that it is read at each
  // call.
  editorModuleState().isIOSPlatform = 1;
  directRenderText(editor.view, editor.viewModel, "a\nbc\n");
  directRenderText(editor.view, editor.viewModel, "");
  // A trailing newline yields a third, empty line at 39, and an empty text still yields one line,
  // so a frame is never without lines here.
  EXPECT_THAT(ffi->log(),
              ElementsAre("beginFrame(1)", R"(renderLine(1, 1, "a", "[]", 0))",
                          R"(renderLine(1, 2, "bc", "[]", 19.5))",
                          R"(renderLine(1, 3, "", "[]", 39))", "endFrame(1)", "beginFrame(1)",
                          R"(renderLine(1, 1, "", "[]", 0))", "endFrame(1)"));
}

TEST_F(NativeSync, TheDirectRenderLeavesFoldedLinesOutAndKeepsTheDecorations) {
  editorModuleState().isIOSPlatform = 1;
  PolledTestEditor editor("|0\n1\n2\n3");
  editor.viewModel.viewport.setHiddenLines({1, 2});
  editor.viewModel.viewport.scroll.scrollTo(0);
  // Set before the recorder is cleared, so the decorations call expected below can only come from
  // the render itself, between the frame's start and its first line.
  setPersistentDecorations(R"([{"line":1}])");
  ffi->reset();
  directRenderText(editor.view, editor.viewModel, editor.text());
  // Line numbers sent to the view count from 1 and ignore folding, while y counts shown rows: the
  // last line remains number 4 but is drawn at 21, the second row.
  EXPECT_THAT(ffi->log(), ElementsAre("beginFrame(1)", R"(renderDecorations(1, "[{\"line\":1}]"))",
                                      R"(renderLine(1, 1, "0", "[]", 0))",
                                      R"(renderLine(1, 4, "3", "[]", 21))", "endFrame(1)"));
}

// On the touch platform every tick shows the editor's own text, with its gutter of 52.
TEST_F(NativeSync, TheTouchPlatformsTickDrawsEachEditorsOwnText) {
  editorModuleState().isIOSPlatform = 1;
  PolledTestEditor first("|one");
  PolledTestEditor second("|two");
  // Only the first editor gets input, so a "1" in the second one's line would mean that the two
  // share a queue or a text.
  first.queueText('1');
  ffi->reset();
  first.flushEvents();
  second.flushEvents();
  EXPECT_EQ(viewCalls(*ffi, "renderLine", first.view.handle),
            std::vector<std::string>{R"(renderLine(1, 1, "1one", "[]", 0))"});
  EXPECT_EQ(viewCalls(*ffi, "renderLine", second.view.handle),
            std::vector<std::string>{R"(renderLine(2, 1, "two", "[]", 0))"});
  EXPECT_EQ(viewCalls(*ffi, "setGutterWidth", second.view.handle),
            std::vector<std::string>{"setGutterWidth(2, 52)"});
  EXPECT_EQ(viewCalls(*ffi, "pollTouch", second.view.handle).size(), 1u);
}

}  // namespace
}  // namespace zanfo::editor::zorva

// One editor's poll tick against a real view model and coordinator, with the call recorder in
// place of the native view: what a tick reads, when it renders, what it sends besides.
#include "editor/zorva/editor_poll.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/zorva/editor_actions.h"
#include "tests/editor/zorva/polled_editor_fixture.h"

namespace zanfo::editor::zorva {
namespace {

using ::testing::ElementsAre;
using testing::PolledTestEditor;
using testing::viewCalls;

class PollTick : public testing::PollTest {
 protected:
  // Lines "line 0" to "line 199"; the cursor at the start.
  static std::string lines(int count) {
    std::string text = "|";
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += '\n';
      text += "line ";
      text += std::to_string(i);
    }
    return text;
  }

  // Ticks once and tells whether the tick rendered a frame on the editor's view.
  bool tickRenders(PolledTestEditor& editor) {
    ffi->reset();
    editor.flushEvents();
    return !viewCalls(*ffi, "beginFrame", editor.view.handle).empty();
  }
};

TEST_F(PollTick, TheFirstTickRendersAndLaterIdleTicksOnlyPlaceTheCaretAndRedraw) {
  PolledTestEditor editor(lines(3));
  EXPECT_TRUE(tickRenders(editor));

  ffi->reset();
  editor.flushEvents();
  const double gutter = editor.viewModel.gutterWidth();
  EXPECT_THAT(ffi->log(),
              ElementsAre("getViewWidth(1)", "getViewHeight(1)", "getScrollDelta(1)",
                          "pendingEventCount(1)", "needsLines(1)",
                          "setCursor(1, " + std::to_string(static_cast<int>(gutter)) + ", 0, 0)",
                          "invalidate(1)"));
}

TEST_F(PollTick, ANativeSizeIsTakenOverWhenItChangesByMoreThanOnePixel) {
  struct Case {
    double width, height;
    bool takenOver;
  };
  const std::vector<Case> table = {
      {800, 600.5, false}, {800, 601, false}, {800, 602, true}, {802, 600, true},
      {0, 600, false},     {800, 1, false},   {1, 1, false},    {400, 300, true},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    PolledTestEditor editor(lines(3), 14, 600.5);
    editor.flushEvents();  // the first tick renders whatever happens
    editor.ffi->view(editor.view.handle).width = c.width;
    editor.ffi->view(editor.view.handle).height = c.height;
    EXPECT_EQ(tickRenders(editor), c.takenOver);
    EXPECT_EQ(editor.viewModel.viewport.heightPx(), c.takenOver ? c.height : 600.5);
    EXPECT_EQ(editor.component->width(), c.takenOver ? c.width : 800);
  }
}

TEST_F(PollTick, NativeScrollingMovesTheViewportBackByItsDeltaAndRenders) {
  PolledTestEditor editor(lines(200));
  editor.flushEvents();
  editor.viewModel.viewport.scroll.scrollTo(100);

  ffi->view(editor.view.handle).scrollDelta = 42;
  EXPECT_TRUE(tickRenders(editor));
  EXPECT_EQ(editor.viewModel.viewport.scroll.scrollTop(), 58);
  EXPECT_EQ(viewCalls(*ffi, "clearScrollDelta", editor.view.handle).size(), 1u);
  EXPECT_EQ(ffi->view(editor.view.handle).scrollDelta, 0);

  // No delta: nothing moves, nothing is cleared, no frame.
  EXPECT_FALSE(tickRenders(editor));
  EXPECT_TRUE(viewCalls(*ffi, "clearScrollDelta", editor.view.handle).empty());
  EXPECT_EQ(editor.viewModel.viewport.scroll.scrollTop(), 58);
}

TEST_F(PollTick, AViewThatLacksLinesGetsAFrame) {
  PolledTestEditor editor(lines(3));
  editor.flushEvents();
  ffi->view(editor.view.handle).needsLines = 1;
  EXPECT_TRUE(tickRenders(editor));
  EXPECT_FALSE(tickRenders(editor));  // the frame answered the request
}

TEST_F(PollTick, QueuedInputRendersAFrameWhetherOrNotItEdits) {
  PolledTestEditor editor(lines(3));
  editor.flushEvents();
  editor.queue({0, 5, 4, 0, 1});  // a click
  EXPECT_TRUE(tickRenders(editor));
  editor.queueText('x');
  EXPECT_TRUE(tickRenders(editor));
  EXPECT_EQ(editor.text().substr(0, 2), "xl");
  editor.queueAction(30);  // no such action: nothing happens, yet it counts
  EXPECT_TRUE(tickRenders(editor));
  EXPECT_FALSE(tickRenders(editor));
}

// Typing renders from the view model's change listener and again in the tick; whatever the
// number of frames, the caret the tick leaves is on the typed text's end, on the line the
// frames show it on.
TEST_F(PollTick, TheCaretFollowsTheTextInTheViewModelsLineHeight) {
  PolledTestEditor editor(lines(50), 13);  // lines of 19.5 px
  editor.flushEvents();
  editor.queueAction(static_cast<int>(EditorAction::MoveDown));
  editor.queueAction(static_cast<int>(EditorAction::MoveDown));
  editor.queueText('a');
  editor.queueText('b');
  ffi->reset();
  editor.flushEvents();
  const double gutter = editor.viewModel.gutterWidth();
  const auto cursors = viewCalls(*ffi, "setCursor", editor.view.handle);
  ASSERT_FALSE(cursors.empty());
  const std::string expected =
      "setCursor(1, " + std::to_string(static_cast<int>(gutter + 16)) + ", 39, 0)";
  EXPECT_EQ(cursors.back(), expected);
  // The tick's frame, just before, drew the same caret.
  ASSERT_GE(cursors.size(), 2u);
  EXPECT_EQ(cursors[cursors.size() - 2], expected);
  EXPECT_EQ(editor.print(), "line 0\nline 1\nab|line 2" + lines(50).substr(21));
}

// Disposed while its view still lives (as when a listener disposes it during a tick): the
// queue is left alone.
TEST_F(PollTick, ADisposedEditorIsNotTouched) {
  PolledTestEditor editor(lines(3));
  editor.queueText('a');
  ffi->reset();
  EXPECT_EQ(editor.poll(/*disposed=*/true), 0);
  EXPECT_TRUE(ffi->calls().empty());
  EXPECT_EQ(editor.queued(), 1u);
  editor.dispose();
  editor.flushEvents();
  EXPECT_EQ(editor.poll(), 0);
  EXPECT_EQ(ffi->log(), std::vector<std::string>{"destroy(1)"});
}

}  // namespace
}  // namespace zanfo::editor::zorva

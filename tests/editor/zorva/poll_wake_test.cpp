// When the poll loop runs for real editors, with the call recorder in place of their views and
// timers on the test's clock: input and the view's own changes wake it at once, an untouched
// editor wakes it only for the caret's blink, and a caret without the focus neither blinks nor
// shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/zorva/editor_component.h"
#include "tests/editor/zorva/editor_host_fixture.h"

namespace zanfo::editor::zorva::testing {
namespace {

using native_view::EditorEvent;
using native_view::EditorEventType;
using ::testing::IsEmpty;

class PollWake : public EditorHost {
 protected:
  // A JSON editor as the application makes it, its first tick run and nothing left pending.
  std::unique_ptr<Editor> opened(std::string content) {
    auto editor = make(jsonDocumentOptions(std::move(content)));
    timers->advance(0);
    EXPECT_EQ(timers->runningCount(), 0) << "an editor nobody touches leaves nothing running";
    return editor;
  }
  void queue(Editor& editor, EditorEventType type, std::uint32_t character = 0) {
    ffi->queueEvent(editor.nativeHandle(),
                    EditorEvent{0, 0, static_cast<std::int32_t>(type), character, 0});
  }
  // How often the poll loop ran a tick in the recorded calls: each reads the view's width once.
  std::size_t ticks() const { return logOf("getViewWidth").size(); }
  std::size_t count(std::string_view method) const { return logOf(method).size(); }
};

TEST_F(PollWake, QueuedInputIsTakenInAndDrawnWithoutWaitingForTheInterval) {
  auto editor = opened("{}");
  ffi->reset();
  queue(*editor, EditorEventType::TextInput, 'x');
  queue(*editor, EditorEventType::TextInput, 'y');
  EXPECT_EQ(timers->pendingTimeoutCount(), 1) << "one wake-up for both keys";
  timers->advance(0);  // no time passes
  EXPECT_EQ(editor->document().buffer.getText(), "xy{}");
  EXPECT_EQ(ticks(), 1u);
  EXPECT_GE(count("beginFrame"), 1u);
  EXPECT_EQ(logOf("setCursor").back(), "setCursor(1, 68, 0, 0)");
  // Nothing pending after the tick: the poll loop sleeps, and only the caret's blink, restarted
  // by the keys, runs.
  EXPECT_EQ(editorModuleState().pollTimerStarted, 0);
  EXPECT_EQ(timers->pendingTimeoutCount(), 0);
  EXPECT_EQ(timers->runningCount(), 1);
}

// The view's own changes (a new size, scrolling by itself) wake the loop as its input does.
TEST_F(PollWake, TheViewsSizeAndScrollingWakeTheLoop) {
  std::string lines;
  for (int line = 0; line < 100; ++line)
    lines += "line\n";
  auto editor = opened(lines);
  const KoltEditorHandle h = editor->nativeHandle();

  ffi->view(h).width = 500;
  ffi->view(h).height = 300;
  ffi->wake(h);
  timers->advance(0);
  EXPECT_EQ(editor->width(), 500);
  EXPECT_EQ(editor->viewModel().viewport.scroll.viewportHeight(), 300);

  editor->viewModel().viewport.scroll.scrollTo(390);
  ffi->view(h).scrollDelta = 39;
  ffi->wake(h);
  timers->advance(0);
  EXPECT_EQ(editor->viewModel().viewport.scroll.scrollTop(), 351);
  EXPECT_EQ(timers->runningCount(), 0);
}

// Focused and left alone, the editor is woken twice a second, once per blink phase, and each
// wake-up draws the phase: the caret in the shown one, none in the hidden one.
TEST_F(PollWake, AnUntouchedFocusedEditorWakesOnlyToBlinkItsCaret) {
  auto editor = opened("{}");
  queue(*editor, EditorEventType::Focus);
  timers->advance(0);
  EXPECT_TRUE(editor->viewModel().cursorRenderState().visible);

  ffi->reset();
  const std::int64_t firedBefore = timers->firedCount();
  timers->advance(5000);
  // Ten blink phases, each a timer and the tick it wakes; the 8 ms interval never runs.
  EXPECT_EQ(timers->firedCount() - firedBefore, 20);
  EXPECT_EQ(ticks(), 10u);
  EXPECT_EQ(count("beginFrame"), 10u);
  // Five shown phases, each with the frame's caret and the tick's.
  EXPECT_EQ(count("setCursor"), 10u);
  EXPECT_TRUE(editor->viewModel().cursorRenderState().visible);

  // In the hidden phase the tick puts no caret back.
  ffi->reset();
  timers->advance(500);
  EXPECT_FALSE(editor->viewModel().cursorRenderState().visible);
  EXPECT_EQ(count("beginFrame"), 1u);
  EXPECT_THAT(logOf("setCursor"), IsEmpty());
}

TEST_F(PollWake, WithoutTheFocusTheCaretIsHiddenAndNothingWakes) {
  auto editor = opened("{}");
  queue(*editor, EditorEventType::Focus);
  timers->advance(0);
  timers->advance(200);

  ffi->reset();
  queue(*editor, EditorEventType::Blur);
  timers->advance(0);
  EXPECT_FALSE(editor->viewModel().cursorRenderState().visible);
  EXPECT_GE(count("beginFrame"), 1u) << "a frame without the caret";
  EXPECT_THAT(logOf("setCursor"), IsEmpty());
  EXPECT_EQ(timers->runningCount(), 0);

  // Typing that reaches it anyway (a menu's paste) shows no caret and starts no blink.
  queue(*editor, EditorEventType::TextInput, 'x');
  timers->advance(0);
  EXPECT_THAT(logOf("setCursor"), IsEmpty());
  const std::int64_t fired = timers->firedCount();
  timers->advance(5000);
  EXPECT_EQ(timers->firedCount(), fired);

  // Back in focus: the caret shows at once and blinks again.
  queue(*editor, EditorEventType::Focus);
  timers->advance(0);
  EXPECT_EQ(logOf("setCursor").back(), "setCursor(1, 60, 0, 0)");
  EXPECT_GT(timers->runningCount(), 0);
}

TEST_F(PollWake, ADisposedEditorLeavesNothingRunning) {
  auto editor = opened("{}");
  queue(*editor, EditorEventType::Focus);
  timers->advance(0);
  queue(*editor, EditorEventType::TextInput, 'x');
  editor->dispose();
  EXPECT_EQ(timers->runningCount(), 0);
  const std::int64_t fired = timers->firedCount();
  timers->advance(5000);
  EXPECT_EQ(timers->firedCount(), fired);
}

}  // namespace
}  // namespace zanfo::editor::zorva::testing

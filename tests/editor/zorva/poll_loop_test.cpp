// The 8 ms poll loop over real editors, with the call recorder in place of their views: the
// frame sequences its ticks send, which editors it reaches as they are created and disposed,
// and where the persistent decorations end up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/zorva/editor_actions.h"
#include "editor/zorva/editor_component.h"
#include "editor/zorva/exported_functions.h"
#include "tests/editor/zorva/editor_host_fixture.h"
#include "tests/editor/zorva/polled_editor_fixture.h"

namespace zanfo::editor::zorva::testing {
namespace {

using native_view::EditorEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PollLoop : public EditorHost {
 protected:
  // A JSON editor as the application makes it (lines of 19.5 px), ticked once.
  std::unique_ptr<Editor> shown(std::string content) {
    auto editor = make(jsonDocumentOptions(std::move(content)));
    tick();
    return editor;
  }
  void queue(Editor& editor, const EditorEvent& event) {
    ffi->queueEvent(editor.nativeHandle(), event);
  }
  static EditorEvent text(char32_t code) { return {0, 0, 1, static_cast<std::uint32_t>(code), 0}; }
  static std::string bufferText(Editor& editor) { return editor.document().buffer.getText(); }
};

TEST_F(PollLoop, AnIdleTickReadsTheViewAndPutsTheCaretBackWithoutAFrame) {
  auto editor = shown("{\n  \"a\": 1\n}");
  EXPECT_THAT(callsOf([&] { tick(); }),
              ElementsAre("getViewWidth(1)", "getViewHeight(1)", "getScrollDelta(1)",
                          "pendingEventCount(1)", "needsLines(1)", "setCursor(1, 52, 0, 0)",
                          "invalidate(1)"));
}

// The key is typed while the queue drains: the view model's change renders the line at once,
// and the tick's own frame finds only the viewport and the caret to send again.
TEST_F(PollLoop, ATypedKeyIsOneFrameFromTheChangeAndOneFromTheTick) {
  auto editor = shown("{\n  \"a\": 1\n}");
  queue(*editor, text('x'));
  EXPECT_THAT(callsOf([&] { tick(); }),
              ElementsAre("getViewWidth(1)", "getViewHeight(1)", "getScrollDelta(1)",
                          "pendingEventCount(1)", "getEventType(1, 0)", "getEventChar(1, 0)",
                          "clearEvents(1)", "beginFrame(1)",
                          "cacheLine(1, 1, \"x{\", \"0,1,9cdcfe,0|1,2,d4d4d4,0|\")",
                          "setViewport(1, 1, 3, 0, 3, 19.5)", "setCursor(1, 60, 0, 0)",
                          "endFrame(1)", "needsLines(1)", "setGutterWidth(1, 52)", "beginFrame(1)",
                          "setViewport(1, 1, 3, 0, 3, 19.5)", "setCursor(1, 60, 0, 0)",
                          "endFrame(1)", "setCursor(1, 60, 0, 0)", "invalidate(1)"));
  EXPECT_EQ(bufferText(*editor), "x{\n  \"a\": 1\n}");
}

// The view scrolled itself by 39 px towards the start: the viewport follows, and the frame sends
// the lines that came into view, the caret and the selection in the new position.
TEST_F(PollLoop, NativeScrollingIsFollowedByAFrameAtTheNewPosition) {
  std::string lines;
  for (int line = 0; line < 100; ++line)
    lines += "line\n";
  auto editor = shown(lines);
  editor->viewModel().viewport.scroll.scrollTo(39 * 10);
  ffi->view(editor->nativeHandle()).scrollDelta = 39;
  const auto calls = callsOf([&] { tick(); });
  EXPECT_EQ(editor->viewModel().viewport.scroll.scrollTop(), 39 * 10 - 39);
  EXPECT_THAT(logOf("setViewport"), ElementsAre("setViewport(1, 9, 60, 351, 101, 19.5)"));
  EXPECT_THAT(logOf("clearScrollDelta"), ElementsAre("clearScrollDelta(1)"));
  // The caret on line 0 lies above the view now, in both the frame and the tick.
  EXPECT_THAT(logOf("setCursor"),
              ElementsAre("setCursor(1, 60, -351, 0)", "setCursor(1, 60, -351, 0)"));
}

TEST_F(PollLoop, EditorsBeyondThreeWaitAndArePolledOnceEarlierOnesAreDisposed) {
  std::vector<std::unique_ptr<Editor>> editors;
  for (int i = 0; i < 5; ++i) {
    editors.push_back(make());
    queue(*editors.back(), text('a' + i));
  }
  const auto texts = [&] {
    std::string all;
    for (const auto& editor : editors) {
      const bool gone = !editor || editor->isDisposed();
      all += gone ? "-" : bufferText(*editor).empty() ? "." : bufferText(*editor);
    }
    return all;
  };
  tick();
  EXPECT_EQ(texts(), "abc..");
  EXPECT_EQ(ffi->view(editors[3]->nativeHandle()).events.size(), 1u);  // waiting, not lost

  editors[1]->dispose();
  tick();
  EXPECT_EQ(texts(), "a-cd.");

  editors[0].reset();  // destroyed without an explicit dispose
  editors[2]->dispose();
  tick();
  EXPECT_EQ(texts(), "---de");

  // A sixth editor takes the free slot and is polled from the next tick on.
  editors.push_back(make());
  queue(*editors.back(), text('f'));
  EXPECT_EQ(editors.back()->editorSlot(), 2);
  tick();
  EXPECT_EQ(texts(), "---def");
}

// Reading the text for saving takes in every key already queued; the next tick still renders
// it, although an application listener replaced the coordinator's and the queue is empty.
TEST_F(PollLoop, TheContentForSavingIncludesQueuedKeysAndTheirFrameFollows) {
  auto editor = shown("{}");
  int changes = 0;
  editor->onChange([&] { ++changes; });
  queue(*editor, text('1'));
  queue(*editor, {0, 0, 2, 0, static_cast<int>(EditorAction::MoveRight)});
  queue(*editor, text(0x1F600));
  EXPECT_EQ(editor->content(), "1{\xF0\x9F\x98\x80}");
  EXPECT_EQ(changes, 3);
  ffi->reset();
  tick();
  EXPECT_THAT(logOf("beginFrame"), ElementsAre("beginFrame(1)"));
  EXPECT_THAT(logOf("cacheLine"),
              ElementsAre(::testing::StartsWith("cacheLine(1, 1, \"1{\xF0\x9F\x98\x80}\"")));
}

// A tick sends no decorations of its own: every frame's begin empties a view's list and every
// frame sends them after it, so the newest view holds one copy however many ticks and frames
// pass, and no other view holds any.
TEST_F(PollLoop, PersistentDecorationsStayOnceOnTheNewestViewAlone) {
  auto older = shown("a");
  auto newest = shown("b");
  const std::string json = R"([{"line":1,"text":"x"}])";
  const auto copiesOn = [&](const Editor& editor) {
    return decorationsHeld(*ffi)[editor.nativeHandle()];
  };

  setPersistentDecorations("[]");
  for (int i = 0; i < 3; ++i)
    tick();
  EXPECT_THAT(logOf("renderDecorations"), IsEmpty());

  // Shown with the next tick although nothing else changed.
  setPersistentDecorations(json);
  tick();
  EXPECT_EQ(copiesOn(*newest), std::vector<std::string>{json});
  EXPECT_THAT(copiesOn(*older), IsEmpty());

  // Idle ticks send nothing more; typing, scrolling and resizing on both editors still leave one
  // copy on the newest view.
  const std::size_t sent = logOf("renderDecorations").size();
  for (int i = 0; i < 5; ++i)
    tick();
  EXPECT_EQ(logOf("renderDecorations").size(), sent);
  for (Editor* editor : {older.get(), newest.get()}) {
    queue(*editor, text('x'));
    queue(*editor, {0, 0, 3, 0, 0});
    ffi->view(editor->nativeHandle()).width = 500;
    ffi->view(editor->nativeHandle()).height = 400;
  }
  tick();
  queue(*newest, text('y'));
  tick();
  EXPECT_EQ(copiesOn(*newest), std::vector<std::string>{json});
  EXPECT_THAT(copiesOn(*older), IsEmpty());

  // A newer editor takes them over; the one before drops its copy with its next tick.
  auto third = shown("c");
  EXPECT_EQ(copiesOn(*third), std::vector<std::string>{json});
  EXPECT_THAT(copiesOn(*newest), IsEmpty());
  EXPECT_THAT(copiesOn(*older), IsEmpty());

  // Cleared: gone from the view with the next tick.
  setPersistentDecorations("");
  tick();
  EXPECT_THAT(copiesOn(*third), IsEmpty());

  // A disposed newest view is never reached again.
  setPersistentDecorations(json);
  const KoltEditorHandle gone = third->nativeHandle();
  third->dispose();
  ffi->reset();
  for (int i = 0; i < 3; ++i)
    tick();
  EXPECT_THAT(logOf("renderDecorations"), IsEmpty());
  EXPECT_THAT(viewCalls(*ffi, "invalidate", gone), IsEmpty());
}

}  // namespace
}  // namespace zanfo::editor::zorva::testing

// The 8 ms poll loop over several real editors: which editors it reaches as they are created
// and disposed, and where the persistent decorations end up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/zorva/exported_functions.h"
#include "tests/editor/zorva/polled_editor_fixture.h"

namespace zanfo::editor::zorva {
namespace {

using testing::decorationsHeld;
using testing::PolledTestEditor;

using PollLoop = testing::PollTest;

TEST_F(PollLoop, EditorsBeyondThreeWaitAndArePolledOnceEarlierOnesAreDisposed) {
  std::vector<std::unique_ptr<PolledTestEditor>> editors;
  for (int i = 0; i < 5; ++i) {
    editors.push_back(std::make_unique<PolledTestEditor>("|"));
    editors.back()->queueText('a' + i);
  }
  EXPECT_EQ(timers->runningCount(), 1);  // one interval for every editor
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(editors[i]->slot, i < 3 ? i : -1);

  tick();
  const auto texts = [&] {
    std::string all;
    for (const auto& editor : editors)
      all += !editor || editor->disposed ? "-" : editor->text().empty() ? "." : editor->text();
    return all;
  };
  EXPECT_EQ(texts(), "abc..");
  EXPECT_EQ(editors[3]->queued(), 1u);  // still queued, not lost

  editors[1]->dispose();
  tick();
  EXPECT_EQ(texts(), "a-cd.");
  EXPECT_EQ(editorModuleState().pollSlots.slotOf(editors[3].get()), 1);

  editors[0].reset();  // destroyed without an explicit dispose
  editors[2]->dispose();
  tick();
  EXPECT_EQ(texts(), "---de");
  EXPECT_EQ(editorModuleState().pollSlots.activeEditorCount(), 2);

  // A sixth editor takes the first free slot and is polled from the next tick on.
  editors.push_back(std::make_unique<PolledTestEditor>("|"));
  editors.back()->queueText('f');
  EXPECT_EQ(editorModuleState().pollSlots.slotOf(editors.back().get()), 2);
  tick();
  EXPECT_EQ(texts(), "---def");
}

// A tick sends no decorations of its own: every frame's begin empties a view's list and every
// frame sends them after it, so the newest view holds one copy however many ticks and frames
// pass, and no other view holds any.
TEST_F(PollLoop, PersistentDecorationsStayOnceOnTheNewestViewAlone) {
  PolledTestEditor older("|a");
  PolledTestEditor newest("|b");
  const std::string json = R"([{"line":1,"text":"x"}])";
  const auto held = [&] { return decorationsHeld(*ffi); };
  const auto copiesOn = [&](const PolledTestEditor& editor) { return held()[editor.view.handle]; };

  setPersistentDecorations("[]");
  for (int i = 0; i < 3; ++i)
    tick();
  EXPECT_TRUE(ffi->getCalls("renderDecorations").empty());

  // Shown with the next tick although nothing else changed.
  setPersistentDecorations(json);
  tick();
  EXPECT_EQ(copiesOn(newest), std::vector<std::string>{json});
  EXPECT_TRUE(copiesOn(older).empty());

  // Idle ticks, typing, scrolling and resizing on both editors: still one copy.
  const std::size_t before = ffi->getCalls("renderDecorations").size();
  for (int i = 0; i < 5; ++i)
    tick();
  EXPECT_EQ(ffi->getCalls("renderDecorations").size(), before);
  for (PolledTestEditor* editor : {&older, &newest}) {
    editor->queueText('x');
    editor->queue({0, 0, 3, 0, 0});
    ffi->view(editor->view.handle).width = 500;
    ffi->view(editor->view.handle).height = 400;
  }
  tick();
  newest.queueText('y');
  tick();
  EXPECT_EQ(copiesOn(newest), std::vector<std::string>{json});
  EXPECT_TRUE(copiesOn(older).empty());

  // A newer editor takes them over; the one before drops its copy with its next tick.
  PolledTestEditor third("|c");
  tick();
  EXPECT_EQ(copiesOn(third), std::vector<std::string>{json});
  EXPECT_TRUE(copiesOn(newest).empty());
  EXPECT_TRUE(copiesOn(older).empty());

  // Cleared: gone from the view with the next tick.
  setPersistentDecorations("");
  tick();
  EXPECT_TRUE(copiesOn(third).empty());

  // A disposed newest view is never reached again.
  setPersistentDecorations(json);
  third.dispose();
  ffi->reset();
  for (int i = 0; i < 3; ++i)
    tick();
  EXPECT_TRUE(ffi->getCalls("renderDecorations").empty());
  EXPECT_TRUE(testing::callsOf(*ffi, "invalidate", third.view.handle).empty());
}

}  // namespace
}  // namespace zanfo::editor::zorva

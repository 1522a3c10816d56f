#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "editor/native/noop_ffi.h"
#include "editor/zorva/editor_module_state.h"
#include "editor/zorva/exported_functions.h"
#include "editor/zorva/native_editor_ffi.h"
#include "tests/editor/support/fake_interval_timers.h"

namespace zanfo::editor::zorva {
namespace {

using native::NoOpFFI;
using ::testing::ElementsAre;

// The module set up afresh with a recorder and timers on a clock of the test's own.
class ModuleState : public ::testing::Test {
 protected:
  void SetUp() override { resetZorvaEditorComponent(ffi_, timers_); }
  void TearDown() override { resetZorvaEditorComponent(nullptr, nullptr); }

  NativeViewRef newView() { return NativeViewRef{ffi_, ffi_->create(600, 200)}; }

  std::shared_ptr<NoOpFFI> ffi_ = std::make_shared<NoOpFFI>();
  std::shared_ptr<editor::testing::FakeIntervalTimers> timers_ =
      std::make_shared<editor::testing::FakeIntervalTimers>();
};

TEST_F(ModuleState, StartsEmpty) {
  const EditorModuleState& state = editorModuleState();
  EXPECT_FALSE(state.lastNativeView.isSet());
  EXPECT_EQ(state.moduleCharWidth, 8.5);
  EXPECT_EQ(state.persistentDecorationsJson, "");
  EXPECT_EQ(state.lastDocumentText, "");
  for (int slot = 0; slot < PollSlots::kSlots; ++slot) {
    EXPECT_EQ(state.pollSlots.editorInSlot(slot), nullptr);
  }
  EXPECT_EQ(state.pollSlots.activeEditorCount(), 0);
  EXPECT_EQ(state.pollTimerStarted, 0);
  EXPECT_EQ(state.isIOSPlatform, 0);
}

TEST_F(ModuleState, TheWidgetIsTheNewestLiveEditorsView) {
  EXPECT_EQ(createEditorZorvaWidget(), nullptr);
  EXPECT_TRUE(ffi_->getCalls("nsview").empty());  // nothing to ask before the first editor

  const NativeViewRef first = newView();
  const NativeViewRef second = newView();
  noteNativeViewCreated(first);
  noteNativeViewCreated(second);
  ffi_->reset();
  createEditorZorvaWidget();
  EXPECT_EQ(ffi_->log(), std::vector<std::string>{"nsview(2)"});

  // Disposing an older editor leaves the newest alone; disposing the newest leaves no view to
  // embed, so a destroyed view is never reached.
  forgetNativeView(first);
  EXPECT_EQ(editorModuleState().lastNativeView, second);
  forgetNativeView(second);
  ffi_->reset();
  EXPECT_EQ(createEditorZorvaWidget(), nullptr);
  EXPECT_TRUE(ffi_->calls().empty());
}

TEST_F(ModuleState, PersistentDecorationsGoOnlyToTheNewestViewAndOnlyWhenNotEmpty) {
  const NativeViewRef older = newView();
  const NativeViewRef newest = newView();
  noteNativeViewCreated(older);
  noteNativeViewCreated(newest);

  setPersistentDecorations("[]");
  EXPECT_EQ(editorModuleState().persistentDecorationsJson, "[]");
  EXPECT_FALSE(persistentDecorationsFor(newest));

  const std::string json = R"([{"x":1,"y":2,"w":3,"h":4,"color":"#ff0000","type":"underline"}])";
  setPersistentDecorations(json);
  EXPECT_EQ(persistentDecorationsFor(newest), json);
  EXPECT_FALSE(persistentDecorationsFor(older));
  // The same handle of another interface names another view.
  EXPECT_FALSE(persistentDecorationsFor(NativeViewRef{std::make_shared<NoOpFFI>(), newest.handle}));
  forgetNativeView(newest);
  EXPECT_FALSE(persistentDecorationsFor(newest));
}

TEST_F(ModuleState, ColourSettersPassTheirNumbersUnchanged) {
  const auto h = static_cast<KoltEditorHandle>(5);
  editorSetBgColor(h, 0.1, 0.2, 0.3);
  editorSetFgColor(h, 0.4, 0.5, 0.6);
  editorSetGutterFgColor(h, 0.7, 0.8, 0.9);
  editorSetSelectionColor(h, 1, 0.624, 0.11, 0.2);
  editorSetCursorColor(h, 2, -1, 0.5);  // not limited to 0..1 here
  EXPECT_THAT(
      ffi_->log(),
      ElementsAre("setBgColor(5, 0.1, 0.2, 0.3)", "setFgColor(5, 0.4, 0.5, 0.6)",
                  "setGutterFgColor(5, 0.7, 0.8, 0.9)", "setSelectionColor(5, 1, 0.624, 0.11, 0.2)",
                  "setCursorColor(5, 2, -1, 0.5)"));
}

// The poll loop sleeps until something wakes it: then one tick runs at once, without the clock
// moving, and the 8 ms interval runs only until a tick leaves nothing pending.
TEST_F(ModuleState, ThePollLoopTicksWhenWokenAndSleepsWhenNothingIsPending) {
  struct Counter final : PolledEditor {
    int flushes = 0;
    bool wakeWhileFlushing = false;
    void flushEvents() override {
      ++flushes;
      // Input that arrives while the tick runs.
      if (std::exchange(wakeWhileFlushing, false)) wakePollLoop();
    }
  };
  std::array<Counter, PollSlots::kSlots + 1> editors;
  wakePollLoop();  // no editor: nothing to tick, nothing armed
  timers_->advance(10 * kPollIntervalMs);
  EXPECT_EQ(timers_->runningCount(), 0);

  for (Counter& editor : editors)
    acquirePollSlot(&editor);
  // The editors' first ticks are due: one wake-up for all of them, and the interval.
  EXPECT_EQ(timers_->pendingTimeoutCount(), 1);
  EXPECT_EQ(editorModuleState().pollTimerStarted, 1);
  timers_->advance(0);
  EXPECT_EQ(editors[0].flushes, 1);
  EXPECT_EQ(editors[3].flushes, 0);  // waits for a slot
  // Nothing is pending after that tick: nothing runs until the next wake-up.
  EXPECT_EQ(timers_->runningCount(), 0);
  EXPECT_EQ(editorModuleState().pollTimerStarted, 0);
  const std::int64_t fired = timers_->firedCount();
  timers_->advance(100 * kPollIntervalMs);
  EXPECT_EQ(timers_->firedCount(), fired);

  // Wake-ups before the tick runs make one tick.
  wakePollLoop();
  wakePollLoop();
  timers_->advance(0);
  EXPECT_EQ(editors[0].flushes, 2);
  EXPECT_EQ(timers_->runningCount(), 0);

  // A wake-up while a tick runs keeps the loop going for one more tick, then it sleeps again.
  editors[1].wakeWhileFlushing = true;
  wakePollLoop();
  timers_->advance(0);
  EXPECT_EQ(editors[1].flushes, 4);
  EXPECT_EQ(timers_->runningCount(), 0);

  // The interval ticks on its own while something stays pending.
  editors[2].wakeWhileFlushing = true;
  startPollTimer();
  timers_->advance(kPollIntervalMs);
  EXPECT_EQ(editors[2].flushes, 6);  // the interval's tick, and the wake-up it left
  EXPECT_EQ(timers_->runningCount(), 0);

  // A waiting editor that takes a freed slot is woken for its first tick.
  releasePollSlot(&editors[0]);
  timers_->advance(0);
  EXPECT_EQ(editors[3].flushes, 1);
  for (Counter& editor : editors)
    releasePollSlot(&editor);
  wakePollLoop();
  EXPECT_EQ(timers_->runningCount(), 0);
  EXPECT_EQ(editorModuleState().pollTimerStarted, 0);
}

TEST(ModuleSetUp, TheRealInterfaceIsSetUpOnce) {
  auto timers = std::make_shared<editor::testing::FakeIntervalTimers>();
  initZorvaEditorComponent(timers);
  std::shared_ptr<native::EditorFFI> first = editorModuleState().nativeInterface;
  EXPECT_NE(dynamic_cast<NativeEditorFFI*>(first.get()), nullptr);
  initZorvaEditorComponent(nullptr);
  EXPECT_EQ(editorModuleState().nativeInterface, first);
  startPollTimer();
  EXPECT_EQ(timers->runningCount(), 1);
  resetZorvaEditorComponent(nullptr, nullptr);
  EXPECT_EQ(timers->runningCount(), 0);
}

}  // namespace
}  // namespace zanfo::editor::zorva

/*
 * Drives the caret's blinking with fake timers, so that time passes only when a test calls
 * advance. A reset shows the caret and starts a period of 500 ms, at the end of which it changes
 * between shown and hidden. Losing the focus or composing text overrides that rhythm, and the
 * tests check how it resumes afterwards. They also count running timers and firings, to show that
 * none is doubled or left behind.
 */
#include "editor/view_model/cursor_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/editor/support/fake_interval_timers.h"

namespace zanfo::editor {
namespace {

using testing::FakeIntervalTimers;

// The controller shares ownership of the timers it is built from, so `timers` must be declared
// first: members are initialised in the order of their declaration.
struct BlinkFixture {
  std::shared_ptr<FakeIntervalTimers> timers = std::make_shared<FakeIntervalTimers>();
  CursorBlinkController blink{timers};

  bool visible() const { return blink.renderState().visible; }
};

TEST(CursorBlink, ANewControllerShowsALineCaretAndRunsNoTimer) {
  BlinkFixture f;
  EXPECT_EQ(f.blink.renderState(), (CursorRenderState{true, "line", true, std::nullopt}));
  EXPECT_FALSE(f.blink.isTimerRunning());
  // No timer exists before the first reset, so ten periods pass without a firing.
  f.timers->advance(5000);
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.timers->firedCount(), 0);
}

TEST(CursorBlink, BlinksEveryPeriodAndEveryResetStartsShownAndAnew) {
  using Step = std::function<void(BlinkFixture&)>;
  // The step runs long after this call has returned, so it has to hold its own copy of `ms`.
  const auto wait = [](std::int64_t ms) {
    return Step([ms](BlinkFixture& f) { f.timers->advance(ms); });
  };
  const Step reset = [](BlinkFixture& f) { f.blink.resetBlink(); };
  const struct {
    std::string name;
    std::vector<Step> steps;
    bool visible;
  } cases[] = {
      {"reset", {reset}, true},
      {"one period", {reset, wait(500)}, false},
      {"two periods", {reset, wait(1000)}, true},
      {"just before the first change", {reset, wait(499)}, true},
      {"three periods", {reset, wait(1500)}, false},
      // Typing keeps the caret shown: each reset waits a whole period again.
      {"typing", {reset, wait(400), reset, wait(400), reset, wait(400)}, true},
      {"after typing stops", {reset, wait(400), reset, wait(500)}, false},
      {"hidden phase, then reset", {reset, wait(500), reset}, true},
  };
  for (const auto& c : cases) {
    BlinkFixture f;
    // The steps share one fixture, so their waits add up. In "after typing stops" the second reset
    // comes at 400 ms and the caret hides at 900 ms, not at 500.
    for (const Step& step : c.steps)
      step(f);
    EXPECT_EQ(f.visible(), c.visible) << c.name;
    // A reset has to replace the running timer. A second one left running would change the phase
    // at extra moments.
    EXPECT_LE(f.timers->runningCount(), 1) << c.name;
  }
}

TEST(CursorBlink, FocusHidesTheCaretAndStopsTheTimer) {
  BlinkFixture f;
  f.blink.resetBlink();
  f.blink.setFocused(false);
  EXPECT_FALSE(f.visible());
  EXPECT_FALSE(f.blink.renderState().focused);
  EXPECT_FALSE(f.blink.isTimerRunning());
  EXPECT_EQ(f.timers->runningCount(), 0);
  // Composing does not show the caret while the focus is elsewhere.
  f.blink.startComposition();
  EXPECT_FALSE(f.visible());

  f.blink.endComposition();
  // A period that passes without the focus leaves no trace: regaining it shows the caret and
  // starts a whole new period, so the caret hides 500 ms after that.
  f.timers->advance(500);
  f.blink.setFocused(true);
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(f.timers->runningCount(), 1);
  f.timers->advance(500);
  EXPECT_FALSE(f.visible());
}

// An edit or a click that reaches an editor without the focus shows nothing and wakes nobody:
// the caret blinks again only once the focus is back.
TEST(CursorBlink, AResetWithoutTheFocusStartsNoTimer) {
  BlinkFixture f;
  f.blink.setFocused(false);
  f.blink.resetBlink();
  // Starting and ending a composition must not start the timer either.
  f.blink.startComposition();
  f.blink.endComposition();
  EXPECT_FALSE(f.visible());
  EXPECT_FALSE(f.blink.isTimerRunning());
  f.timers->advance(5000);
  EXPECT_EQ(f.timers->firedCount(), 0);

  // Blinking starts here without another reset.
  f.blink.setFocused(true);
  EXPECT_TRUE(f.visible());
  f.timers->advance(500);
  EXPECT_FALSE(f.visible());
}

TEST(CursorBlink, CompositionKeepsTheCaretShown) {
  BlinkFixture f;
  f.blink.resetBlink();
  f.blink.startComposition();
  f.blink.updateComposition("ni");
  // Over 2500 ms a blinking caret would have been hidden at the first, third and fifth check.
  for (int period = 0; period < 5; ++period) {
    f.timers->advance(500);
    EXPECT_TRUE(f.visible()) << period;
  }
  f.blink.updateComposition("\xE4\xBD\xA0");
  EXPECT_EQ(f.blink.renderState().compositionText, "\xE4\xBD\xA0");
  // Ending the composition clears its text and starts a fresh period with the caret shown, so it
  // hides one full period later.
  f.blink.endComposition();
  EXPECT_EQ(f.blink.renderState().compositionText, std::nullopt);
  EXPECT_TRUE(f.visible());
  f.timers->advance(500);
  EXPECT_FALSE(f.visible());
}

TEST(CursorBlink, StopsAndDestroysSafely) {
  BlinkFixture f;
  // Stopping and destroying are tried before any timer has run, and destroying twice in a row
  // after a reset. Each must leave no timer running.
  f.blink.stopTimer();
  f.blink.destroy();
  f.blink.resetBlink();
  f.blink.destroy();
  f.blink.destroy();
  EXPECT_FALSE(f.blink.isTimerRunning());
  EXPECT_EQ(f.timers->runningCount(), 0);
  f.blink.setStyle("block");
  EXPECT_EQ(f.blink.renderState().style, "block");
  // The style is stored as given, without a check against known names.
  f.blink.setStyle("anything");
  EXPECT_EQ(f.blink.renderState().style, "anything");
}

// The destructor stops the timer: no firing can reach a controller that is gone.
TEST(CursorBlink, ADestroyedControllerLeavesNoTimerBehind) {
  const auto timers = std::make_shared<FakeIntervalTimers>();
  {
    // The inner scope ends the controller's life while the timers live on, so they can still be
    // asked what is running.
    CursorBlinkController blink(timers);
    blink.resetBlink();
    EXPECT_EQ(timers->runningCount(), 1);
  }
  EXPECT_EQ(timers->runningCount(), 0);
  timers->advance(5000);
  EXPECT_EQ(timers->firedCount(), 0);

  // The controller keeps its timers alive, so it can cancel even when their owner let go.
  auto owned = std::make_shared<FakeIntervalTimers>();
  std::weak_ptr<FakeIntervalTimers> watch = owned;
  // Moving the pointer in makes the controller the sole owner; `watch` does not keep the timers
  // alive. That they are gone after the reset below shows that neither the controller nor a
  // timer's callback still holds them.
  auto blink = std::make_unique<CursorBlinkController>(std::move(owned));
  blink->resetBlink();
  blink.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(CursorBlink, WithoutTimersTheCaretStaysInItsPhase) {
  CursorBlinkController blink;
  blink.resetBlink();
  EXPECT_FALSE(blink.isTimerRunning());
  EXPECT_TRUE(blink.renderState().visible);
  // With no timer to do it, the phase changes only when tick is called by hand. Setting the focus
  // brings the shown phase back.
  blink.tick();
  EXPECT_FALSE(blink.renderState().visible);
  blink.setFocused(true);
  EXPECT_TRUE(blink.renderState().visible);
}

}  // namespace
}  // namespace zanfo::editor

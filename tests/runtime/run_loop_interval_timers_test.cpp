#include "runtime/run_loop_interval_timers.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/view_model/cursor_state.h"
#include "runtime/run_loop.h"

namespace zanfo::runtime {
namespace {

class RunLoopIntervalTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunLoop();
    setClock([this] { return now_; });
  }
  void TearDown() override { resetRunLoop(); }

  // Lets time pass in steps of the service timer, running a pass after each.
  void advance(std::int64_t ms) {
    for (std::int64_t passed = 0; passed < ms; passed += kServiceIntervalMs) {
      now_ += kServiceIntervalMs;
      servicePass();
    }
  }

  std::int64_t now_ = 1000;
};

// The caret blinks on the run loop's timers in the application, as on the fake ones in tests.
TEST_F(RunLoopIntervalTimersTest, TheCaretBlinksInServicePasses) {
  editor::CursorBlinkController blink(runLoopIntervalTimers());
  blink.resetBlink();
  advance(496);
  EXPECT_TRUE(blink.renderState().visible);
  advance(8);
  EXPECT_FALSE(blink.renderState().visible);
  advance(504);
  EXPECT_TRUE(blink.renderState().visible);
  blink.setFocused(false);
  EXPECT_FALSE(blink.isTimerRunning());
}

// Destroying the controller cancels its run-loop timer: a later pass calls nothing.
TEST_F(RunLoopIntervalTimersTest, ADestroyedControllerLeavesNoTimerInTheLoop) {
  auto blink = std::make_unique<editor::CursorBlinkController>(runLoopIntervalTimers());
  blink->resetBlink();
  blink.reset();
  int fired = 0;
  setTimeout(2000, [&] { ++fired; });
  // Under AddressSanitizer a firing on the destroyed controller would be a use after free.
  advance(2000);
  EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopIntervalTimersTest, CancellingAnUnknownHandleDoesNothing) {
  RunLoopIntervalTimers timers;
  int fired = 0;
  const auto handle = timers.startInterval(10, [&] { ++fired; });
  timers.cancelInterval(handle + 100);
  advance(16);
  EXPECT_EQ(fired, 1);
  timers.cancelInterval(handle);
  timers.cancelInterval(handle);
  advance(40);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace zanfo::runtime

/*
 * Wraps each blink callback before handing it to the underlying timers, so the callback runs first
 * and the frame request follows it.
 */
#include "editor/zorva/caret_blink_timers.h"

#include <utility>

namespace zanfo::editor::zorva {

IntervalTimers::Handle CaretBlinkTimers::startInterval(std::int64_t periodMs,
                                                       std::function<void()> onFire) {
  return timers_->startInterval(periodMs, thenFrame(std::move(onFire)));
}

IntervalTimers::Handle CaretBlinkTimers::startTimeout(std::int64_t delayMs,
                                                      std::function<void()> onFire) {
  return timers_->startTimeout(delayMs, thenFrame(std::move(onFire)));
}

std::function<void()> CaretBlinkTimers::thenFrame(std::function<void()> onFire) const {
  // Captures the referenced view rather than this object, so a pending callback relies on the view
  // staying alive but not on the wrapper.
  return [onFire = std::move(onFire), &view = view_] {
    onFire();
    requestFrameOnNextTick(view);
  };
}

std::shared_ptr<IntervalTimers> caretBlinkTimersFor(const NativeViewRef& view) {
  std::shared_ptr<IntervalTimers> timers = editorModuleState().timers;
  if (!timers) return nullptr;
  return std::make_shared<CaretBlinkTimers>(std::move(timers), view);
}

}  // namespace zanfo::editor::zorva

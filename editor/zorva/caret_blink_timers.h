#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "editor/view_model/interval_timers.h"
#include "editor/zorva/editor_module_state.h"

namespace zanfo::editor::zorva {

// The timers an editor's caret blinks with: the module's, with every firing followed by a
// request for a frame of the editor's view, since a change of the blink phase tells no one by
// itself and shows only with the next frame. The view is read at each firing, so it may be set
// after the timers are made; an unset view asks for nothing.
class CaretBlinkTimers final : public IntervalTimers {
 public:
  // view outlives every timer started here.
  CaretBlinkTimers(std::shared_ptr<IntervalTimers> timers, const NativeViewRef& view)
      : timers_(std::move(timers)), view_(view) {}

  Handle startInterval(std::int64_t periodMs, std::function<void()> onFire) override;
  Handle startTimeout(std::int64_t delayMs, std::function<void()> onFire) override;
  void cancelInterval(Handle handle) override { timers_->cancelInterval(handle); }

 private:
  std::function<void()> thenFrame(std::function<void()> onFire) const;

  std::shared_ptr<IntervalTimers> timers_;
  const NativeViewRef& view_;
};

// The caret timers for an editor whose view is view, or none (no blinking) when the module has
// no timers.
std::shared_ptr<IntervalTimers> caretBlinkTimersFor(const NativeViewRef& view);

}  // namespace zanfo::editor::zorva

#include "editor/view_model/cursor_state.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {

CursorBlinkController::CursorBlinkController(std::shared_ptr<IntervalTimers> timers)
    : _timers(std::move(timers)) {}

CursorBlinkController::~CursorBlinkController() {
  stopTimer();
}

void CursorBlinkController::resetBlink() {
  _visible = true;
  // Without the focus the caret is hidden whatever its phase: a timer would only wake the
  // program for nothing. Gaining the focus starts it.
  if (_focused) {
    restartTimer();
  } else {
    stopTimer();
  }
}

void CursorBlinkController::setFocused(bool focused) {
  _focused = focused;
  if (focused) {
    resetBlink();
  } else {
    stopTimer();
  }
}

void CursorBlinkController::startComposition() {
  _composing = true;
  _visible = false;
}

void CursorBlinkController::endComposition() {
  _composing = false;
  _compositionText.reset();
  resetBlink();
}

void CursorBlinkController::restartTimer() {
  stopTimer();
  if (!_timers) return;
  _timer = _timers->startInterval(kBlinkIntervalMs, [this] { tick(); });
}

void CursorBlinkController::stopTimer() {
  if (!_timer) return;
  _timers->cancelInterval(*_timer);
  _timer.reset();
}

void CursorBlinkController::tick() {
  if (!_composing) _visible = !_visible;
}

CursorRenderState CursorBlinkController::renderState() const {
  return {
      .visible = _focused && (_visible || _composing),
      .style = _style,
      .focused = _focused,
      .compositionText = _compositionText,
  };
}

void initViewModelCursorState() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the class keeps no module state.
  setUpModuleOnce(setUp, "initViewModelCursorState");
}

}  // namespace zanfo::editor

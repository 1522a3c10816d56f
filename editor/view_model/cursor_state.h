#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/view_model/interval_timers.h"

namespace zanfo::editor {

// What the renderer needs of the caret besides its position.
struct CursorRenderState {
  // Focused, and in the shown blink phase or composing.
  bool visible = true;
  // "line", "block", "underline" or whatever the owner set.
  std::string style;
  bool focused = true;
  // The text of the input-method composition in progress.
  std::optional<std::string> compositionText;

  bool operator==(const CursorRenderState&) const = default;
};

// The caret's blink phase, style, focus and input-method composition. A repeating timer flips the
// phase every kBlinkIntervalMs while the editor has the focus; every reset starts it anew in the
// shown phase, so typing and clicking keep the caret shown. At most one timer runs, none without
// the focus, and none once the controller is destroyed: its destructor stops the timer, so no
// firing can reach a controller that is gone.
class CursorBlinkController {
 public:
  static constexpr std::int64_t kBlinkIntervalMs = 500;

  // Without timers the caret never blinks; everything else works the same.
  explicit CursorBlinkController(std::shared_ptr<IntervalTimers> timers = nullptr);
  ~CursorBlinkController();
  // The timer's callback refers to this object.
  CursorBlinkController(const CursorBlinkController&) = delete;
  CursorBlinkController& operator=(const CursorBlinkController&) = delete;

  // Shows the caret and restarts the blink; without the focus no timer runs.
  void resetBlink();
  void setStyle(std::string style) { _style = std::move(style); }
  // Gaining the focus shows the caret and restarts the blink; losing it stops the timer.
  void setFocused(bool focused);
  // While composing the caret stays shown and the timer's firings change nothing.
  void startComposition();
  void updateComposition(std::string text) { _compositionText = std::move(text); }
  void endComposition();
  void restartTimer();
  void stopTimer();
  // One change of the blink phase, unless composing. Notifies no one: the next frame shows it.
  void tick();
  void destroy() { stopTimer(); }

  CursorRenderState renderState() const;
  bool isTimerRunning() const { return _timer.has_value(); }

 private:
  bool _visible = true;
  std::string _style = "line";
  bool _focused = true;
  bool _composing = false;
  std::optional<std::string> _compositionText;
  std::shared_ptr<IntervalTimers> _timers;
  std::optional<IntervalTimers::Handle> _timer;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initViewModelCursorState();

}  // namespace zanfo::editor

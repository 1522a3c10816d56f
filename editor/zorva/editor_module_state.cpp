/*
 * Keeps the state shared by the process's editors and runs the loop that ticks them only while
 * there is work. A wake-up sets a flag, starts the repeating interval and queues one zero-delay
 * tick; that tick clears the flag, polls the slots and stops the interval unless another wake-up
 * arrived meanwhile. Frame requests wait in a list until a view's tick takes them. Nothing here
 * locks, so the calls belong on the main thread.
 */
#include "editor/zorva/editor_module_state.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/module_set_up.h"
#include "editor/zorva/native_editor_ffi.h"

namespace zanfo::editor::zorva {

EditorModuleState& editorModuleState() {
  static EditorModuleState state;
  return state;
}

void initZorvaEditorComponent(std::shared_ptr<IntervalTimers> timers) {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initZorvaEditorComponent", [&timers] {
    resetZorvaEditorComponent(std::make_shared<NativeEditorFFI>(), std::move(timers));
  });
}

void resetZorvaEditorComponent(std::shared_ptr<native::EditorFFI> nativeInterface,
                               std::shared_ptr<IntervalTimers> timers) {
  // Must come first: cancelling needs the old timers and their handles, which the assignment below
  // discards.
  stopPollTimer();
  EditorModuleState& state = editorModuleState();
  state = EditorModuleState{};
  state.nativeInterface = std::move(nativeInterface);
  state.timers = std::move(timers);
}

void noteNativeViewCreated(const NativeViewRef& view) {
  if (!view.isSet()) return;
  EditorModuleState& state = editorModuleState();
  // The view that was the newest drops its copy of the persistent decorations with its next
  // frame, which nothing else may ask for soon.
  const NativeViewRef previous = std::exchange(state.lastNativeView, view);
  // persistentDecorationsFor answers only for lastNativeView, so this test works only after the
  // exchange above. Noting the same view twice asks for no frame.
  if (previous.isSet() && !(previous == view) && persistentDecorationsFor(view)) {
    requestFrameOnNextTick(previous);
  }
}

void forgetNativeView(const NativeViewRef& view) {
  EditorModuleState& state = editorModuleState();
  // No older view is promoted: until another one is noted, there is no newest view and persistent
  // decorations go nowhere.
  if (state.lastNativeView == view) state.lastNativeView = NativeViewRef{};
  std::erase(state.framesDue, view);
}

void requestFrameOnNextTick(const NativeViewRef& view) {
  if (!view.isSet()) return;
  std::vector<NativeViewRef>& due = editorModuleState().framesDue;
  // A view is listed once, so two requests before its tick cost one frame.
  if (std::find(due.begin(), due.end(), view) == due.end()) due.push_back(view);
  wakePollLoop();
}

bool takeFrameRequest(const NativeViewRef& view) {
  std::vector<NativeViewRef>& due = editorModuleState().framesDue;
  if (due.empty()) return false;
  return std::erase(due, view) > 0;
}

int acquirePollSlot(PolledEditor* editor) {
  const int slot = editorModuleState().pollSlots.acquire(editor);
  if (slot >= 0) wakePollLoop();
  return slot;
}

void releasePollSlot(PolledEditor* editor) {
  EditorModuleState& state = editorModuleState();
  const std::size_t waitingBefore = state.pollSlots.waitingCount();
  // Read before the release, which changes it. With 2 editors waiting, releasing a slot holder
  // leaves 1 waiting and wakes the loop; releasing a waiting editor also leaves 1, but held is
  // false and nobody needs a first tick.
  const bool held = state.pollSlots.slotOf(editor) >= 0;
  state.pollSlots.release(editor);
  if (state.pollSlots.activeEditorCount() == 0) {
    stopPollTimer();
  } else if (held && state.pollSlots.waitingCount() < waitingBefore) {
    // A waiting editor took the freed slot: its first tick is due.
    wakePollLoop();
  }
}

void wakePollLoop() {
  EditorModuleState& state = editorModuleState();
  // Set ahead of the early returns, so that a tick in progress sees the wake-up even when no new
  // timer is started.
  state.pollWoken = true;
  if (!state.timers || state.pollSlots.activeEditorCount() == 0) return;
  startPollTimer();
  if (state.pollWake) return;
  state.pollWake = state.timers->startTimeout(0, [] {
    // Cleared before the tick, so that a wake-up during it can queue another immediate one.
    editorModuleState().pollWake.reset();
    onPollTimer();
  });
}

void wakePollLoopFromView(void*) {
  wakePollLoop();
}

void startPollTimer() {
  EditorModuleState& state = editorModuleState();
  if (state.pollTimerStarted >= 1) return;
  state.pollTimerStarted = 1;
  if (state.timers) state.pollTimer = state.timers->startInterval(kPollIntervalMs, onPollTimer);
}

void stopPollTimer() {
  EditorModuleState& state = editorModuleState();
  state.pollTimerStarted = 0;
  if (state.timers && state.pollTimer) state.timers->cancelInterval(*state.pollTimer);
  if (state.timers && state.pollWake) state.timers->cancelInterval(*state.pollWake);
  state.pollTimer.reset();
  state.pollWake.reset();
}

void onPollTimer() {
  EditorModuleState& state = editorModuleState();
  // Cleared before the pass; clearing it afterwards would lose wake-ups made by the editors being
  // polled.
  state.pollWoken = false;
  state.pollSlots.pollAll();
  // Whatever came in while the tick ran woke the loop again; otherwise nothing is pending.
  if (!state.pollWoken) stopPollTimer();
}

std::optional<std::string_view> persistentDecorationsFor(const NativeViewRef& view) {
  const EditorModuleState& state = editorModuleState();
  // An empty array, "[]", is 2 bytes and counts as no decorations, like an empty string.
  if (state.persistentDecorationsJson.size() <= 2) return std::nullopt;
  if (!view.isSet() || !(state.lastNativeView == view)) return std::nullopt;
  // Points into the stored string, so use or copy it before that string is next assigned.
  return state.persistentDecorationsJson;
}

}  // namespace zanfo::editor::zorva

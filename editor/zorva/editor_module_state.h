#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/native/ffi_bridge.h"
#include "editor/view_model/interval_timers.h"
#include "editor/zorva/poll_slots.h"

namespace zanfo::editor::zorva {

// A native view as the host names it: the interface that created it and its handle there. A
// handle means nothing to another interface, so the two always travel together.
struct NativeViewRef {
  std::shared_ptr<native::EditorFFI> ffi;
  KoltEditorHandle handle = KoltEditorHandle::None;

  bool isSet() const { return ffi != nullptr && handle != KoltEditorHandle::None; }
  friend bool operator==(const NativeViewRef&, const NativeViewRef&) = default;
};

inline constexpr std::int64_t kPollIntervalMs = 8;

// The state every editor of the process shares, on the main thread only.
struct EditorModuleState {
  // The interface of the module's own functions (the colour setters by handle) and of editors
  // that are given none: the real native view, or a recorder in tests.
  std::shared_ptr<native::EditorFFI> nativeInterface;
  // The run loop's repeating timers, which drive the poll loop.
  std::shared_ptr<IntervalTimers> timers;

  PollSlots pollSlots;
  // 1 while the poll interval runs: from a wake-up to the first tick that leaves nothing
  // pending.
  int pollTimerStarted = 0;
  // The running poll interval of timers.
  std::optional<IntervalTimers::Handle> pollTimer;
  // The zero-delay timer that runs the next tick at once, while it waits to fire.
  std::optional<IntervalTimers::Handle> pollWake;
  // A wake-up came since the current or last tick began.
  bool pollWoken = false;
  // The text the direct render path shows (touch platform).
  std::string lastDocumentText;
  // 1 once an editor was created where the native view answers isIos above 0.
  int isIOSPlatform = 0;
  // The view of the most recently created editor that is still live; unset before the first
  // and after that editor is disposed.
  NativeViewRef lastNativeView;
  // A JSON array of decoration overlays kept on the newest editor's view across frames.
  std::string persistentDecorationsJson;
  // The character width the tap hit test uses.
  double moduleCharWidth = 8.5;
  // Views whose next poll tick renders a frame although nothing else asks for one.
  std::vector<NativeViewRef> framesDue;
};

EditorModuleState& editorModuleState();

// Module set-up in the editor's start-up order: the real native interface, and the run loop's
// interval timers for the poll loop. Later calls do nothing.
void initZorvaEditorComponent(std::shared_ptr<IntervalTimers> timers);

// Back to the state of a fresh set-up with the given interface and timers (tests only).
void resetZorvaEditorComponent(std::shared_ptr<native::EditorFFI> nativeInterface,
                               std::shared_ptr<IntervalTimers> timers);

// A new editor's view becomes the newest one.
void noteNativeViewCreated(const NativeViewRef& view);
// A view that is being destroyed: no module state names it afterwards.
void forgetNativeView(const NativeViewRef& view);

// The editor takes the first free poll slot (0, 1 or 2), or waits in line for one (-1); an
// editor that takes a slot is woken for its first tick. Nothing polls while no editor holds a
// slot, so a process without editors is never woken for them.
int acquirePollSlot(PolledEditor* editor);
// The editor leaves its slot or the line; a waiting editor takes the freed slot and is woken.
// The poll loop stops with the last slot released.
void releasePollSlot(PolledEditor* editor);

// Asks the view's next poll tick for a frame and wakes the poll loop: what the view should keep
// of the persistent decorations changed, its input was drained outside a tick, or its caret
// changed its blink phase.
void requestFrameOnNextTick(const NativeViewRef& view);
// Whether a frame was asked for the view since the last call; the call answers the request.
bool takeFrameRequest(const NativeViewRef& view);

// There is something for the polled editors: input queued in a view, a view's size or scroll
// position changed, a frame asked for. The next tick runs at once, from a zero-delay timer (one
// for any number of wake-ups before it runs), and the 8 ms interval runs until a tick leaves
// nothing pending. Without a polled editor, or without timers, nothing happens.
void wakePollLoop();
// What a native view calls when it queues input or its size or scroll position changes.
void wakePollLoopFromView(void* context);

// Starts the poll interval with onPollTimer unless it runs already.
void startPollTimer();
// Stops the poll interval and any wake-up not yet run.
void stopPollTimer();
// One tick: one pass over the poll slots. Afterwards the interval stops unless something woke the
// poll loop while the tick ran, so an untouched editor costs no wake-ups.
void onPollTimer();

// The persistent decorations to send with a frame that was just begun on view: the stored JSON
// when it is longer than 2 bytes and view is the newest editor's; none otherwise. A frame's
// begin empties the view's decorations, so sending them once per frame keeps exactly one copy.
std::optional<std::string_view> persistentDecorationsFor(const NativeViewRef& view);

}  // namespace zanfo::editor::zorva

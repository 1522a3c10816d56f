#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/native/ffi_bridge.h"
#include "editor/native/ffi_call.h"

namespace zanfo::editor::native {

// What the recorder answers for one of its views when the host asks. Everything is 0 or empty
// until a test scripts it; the host's own clearing calls (clearEvents, clearScrollDelta,
// beginFrame for needsLines) change it as they change a real view.
struct ScriptedView {
  std::vector<native_view::EditorEvent> events;
  double width = 0;
  double height = 0;
  double scrollDelta = 0;
  double needsLines = 0;
  // The host's filter of the key presses the view has no binding for.
  KoltKeyFilter keyFilter;
  // The host's wake-up, called as the native view calls it.
  KoltEditorWakeHandler wakeHandler = nullptr;
  void* wakeContext = nullptr;
};

// The native interface without a native view: every call is recorded with its arguments, in
// call order, and answered with a default, so the host can be tested without a window. create
// answers successive handles from nextHandle on; measureText answers 8 pixels per byte; the
// queries read the handle's ScriptedView; setWakeHandler keeps the wake-up there (its log shows
// the handle alone); everything else does nothing.
class NoOpFFI final : public EditorFFI {
 public:
  // The handle the next create answers; never 0, which is no handle.
  std::uint64_t nextHandle = 1;
  // What isIos answers.
  double iosAnswer = 0;
  // The recorder's system clipboard: copyToClipboard puts a text that is not empty here, and
  // clipboardText answers it.
  std::string clipboard;

  // The scripted answers for a handle, made on first use.
  ScriptedView& view(KoltEditorHandle h) { return views_[h]; }
  // Queues one input event on a view, as its user would, and wakes the host as the view does.
  void queueEvent(KoltEditorHandle h, const native_view::EditorEvent& event);
  // Calls the view's wake-up, as the native view does when it takes over a new size or scrolls
  // by itself (after a test scripted that); nothing without one.
  void wake(KoltEditorHandle h);

  const std::vector<FfiCall>& calls() const { return calls_; }
  // The argument lists of every call of the method, in call order.
  std::vector<std::vector<FfiArg>> getCalls(std::string_view method) const;
  // Every call in describeCall's form, in call order.
  std::vector<std::string> log() const;
  // Forgets the calls; handles go on counting and scripted views stay.
  void reset() { calls_.clear(); }

  ZANFO_EDITOR_FFI_METHODS(ZANFO_FFI_OVERRIDE)

 private:
  template <typename... Args>
  void record(std::string_view method, Args... args);
  double scripted(KoltEditorHandle h, double ScriptedView::*field) const;
  // A field of the scripted event at index; 0 when the index is outside the queue.
  template <typename Field>
  double eventField(KoltEditorHandle h, double index, Field native_view::EditorEvent::*field) const;

  std::vector<FfiCall> calls_;
  std::map<KoltEditorHandle, ScriptedView> views_;
};

}  // namespace zanfo::editor::native

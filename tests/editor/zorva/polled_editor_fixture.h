#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/native/noop_ffi.h"
#include "editor/zorva/editor_component.h"
#include "editor/zorva/editor_poll.h"
#include "tests/editor/zorva/editor_host_fixture.h"

namespace zanfo::editor::zorva::testing {

// A real editor as the application opens a JSON document, over the module's call recorder, with
// its text and cursors from a marked text (tests/editor/support/cursor_text.h) and the poll
// loop's functions at hand: a native view of 800 × height, lines of 1.5 × fontSize.
class PolledTestEditor {
 public:
  explicit PolledTestEditor(std::string_view marked, double fontSize = 14, double height = 600);

  // One poll tick of this editor alone.
  void flushEvents() { component->flushEvents(); }
  // Drains the queue as reading the text for saving does; disposed stands for an editor that
  // was disposed while its view lives on.
  int poll(bool disposed = false);
  void dispose() { component->dispose(); }

  void queue(const native_view::EditorEvent& event) { ffi->queueEvent(view.handle, event); }
  void queueText(double code) { queue({0, 0, 1, static_cast<std::uint32_t>(code), 0}); }
  void queueAction(int code) { queue({0, 0, 2, 0, code}); }
  std::size_t queued() { return ffi->view(view.handle).events.size(); }
  std::string print() const;
  std::string text() const { return component->document().buffer.getText(); }

  std::shared_ptr<native::NoOpFFI> ffi;
  std::unique_ptr<Editor> component;
  EditorViewModel& viewModel;
  const NativeViewRef& view;
};

// The module set up around the call recorder (EditorHost), for the poll loop's functions.
using PollTest = EditorHost;

// What each view holds of the persistent decorations after the recorded calls: a frame's begin
// empties a view's list, every renderDecorations appends to it.
std::map<KoltEditorHandle, std::vector<std::string>> decorationsHeld(const native::NoOpFFI& ffi);

// The recorded calls of one method on one view, in describeCall's form.
std::vector<std::string> viewCalls(const native::NoOpFFI& ffi, std::string_view method,
                                   KoltEditorHandle handle);

}  // namespace zanfo::editor::zorva::testing

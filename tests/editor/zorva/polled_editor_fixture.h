#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/native/noop_ffi.h"
#include "editor/native/render_coordinator.h"
#include "editor/view_model/editor_view_model.h"
#include "editor/view_model/theme.h"
#include "editor/zorva/editor_poll.h"
#include "editor/zorva/poll_slots.h"
#include "editor/zorva/view_model_frame_source.h"
#include "tests/editor/support/fake_interval_timers.h"

namespace zanfo::editor::zorva::testing {

// One editor made as the editor component makes one, over the module's call recorder: a view
// model in fast mode over a marked text (tests/editor/support/cursor_text.h), a coordinator
// attached to it, a native view of 800 × 600, a poll slot. Disposed by its destructor.
class PolledTestEditor final : public PolledEditor {
 public:
  explicit PolledTestEditor(std::string_view marked, std::optional<EditorTheme> theme = {});
  ~PolledTestEditor() override { dispose(); }

  EditorPollState pollState();
  void flushEvents() override;
  // Drains the queue as reading the content for saving does.
  int poll();
  void dispose();

  void queue(const native_view::EditorEvent& event) { ffi->queueEvent(view.handle, event); }
  void queueText(double code) { queue({0, 0, 1, static_cast<std::uint32_t>(code), 0}); }
  void queueAction(int code) { queue({0, 0, 2, 0, code}); }
  std::size_t queued() { return ffi->view(view.handle).events.size(); }
  std::string print() const;
  std::string text() const { return document.buffer.getText(); }

  std::shared_ptr<native::NoOpFFI> ffi;
  std::int64_t now = 1'000'000;
  double width = 800;
  double height = 600;
  EditorDocument document;
  EditorViewModel viewModel;
  NativeViewRef view;
  ViewModelFrameSource frames;
  native::NativeRenderCoordinator coordinator;
  int needsInitialRender = 1;
  bool disposed = false;
  bool readOnly = false;
  int slot = -1;
};

// The dark theme with another font size: lines of 1.5 times that size.
EditorTheme themeOfFontSize(double size);

// The module set up afresh around a call recorder and timers on the test's clock.
class PollTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The poll interval fires once.
  void tick() { timers->advance(kPollIntervalMs); }

  std::shared_ptr<native::NoOpFFI> ffi;
  std::shared_ptr<editor::testing::FakeIntervalTimers> timers;
};

// What each view holds of the persistent decorations after the recorded calls: a frame's begin
// empties a view's list, every renderDecorations appends to it.
std::map<KoltEditorHandle, std::vector<std::string>> decorationsHeld(const native::NoOpFFI& ffi);

// The recorded calls of one method on one view, in describeCall's form.
std::vector<std::string> callsOf(const native::NoOpFFI& ffi, std::string_view method,
                                 KoltEditorHandle handle);

}  // namespace zanfo::editor::zorva::testing

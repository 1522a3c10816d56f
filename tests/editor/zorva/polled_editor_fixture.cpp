#include "tests/editor/zorva/polled_editor_fixture.h"

#include "editor/zorva/editor_module_state.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor::zorva::testing {

namespace {

std::shared_ptr<native::NoOpFFI> moduleRecorder() {
  auto recorder = std::dynamic_pointer_cast<native::NoOpFFI>(editorModuleState().nativeInterface);
  if (!recorder) throw std::logic_error("the module is not set up with a call recorder");
  return recorder;
}

}  // namespace

PolledTestEditor::PolledTestEditor(std::string_view marked, std::optional<EditorTheme> theme)
    : ffi(moduleRecorder()),
      document("polled.json", ""),
      viewModel(document, theme, nullptr, {[this] { return now; }, nullptr, {}}),
      view{ffi, ffi->create(width, height)},
      frames(viewModel, view),
      coordinator(ffi, native::NativeRenderConfig{}) {
  editor::testing::CursorText parsed = editor::testing::parseCursorText(marked);
  document.buffer.applyEdits({TextEdit{0, 0, parsed.text}});
  viewModel.viewport.setTotalLines(document.buffer.getLineCount());
  viewModel.cursorManager.setCursors(std::move(parsed.cursors));
  viewModel.setZorvaMode(true);
  viewModel._syncZorvaCursor();

  coordinator.setHandle(view.handle);
  noteNativeViewCreated(view);
  coordinator.attach(frames);
  const double charWidth = ffi->measureText(view.handle, "M");
  viewModel.setCharWidth(charWidth);
  editorModuleState().moduleCharWidth = charWidth;
  ffi->setGutterWidth(view.handle, viewModel.gutterWidth());
  viewModel.onResize(width, height);
  ffi->setTsMode(view.handle, 1);
  coordinator.clearLineCache();
  slot = acquirePollSlot(this);
}

EditorPollState PolledTestEditor::pollState() {
  return EditorPollState{view,   viewModel,          coordinator, width,
                         height, needsInitialRender, disposed,    readOnly};
}

void PolledTestEditor::flushEvents() {
  EditorPollState state = pollState();
  flushEditorEvents(state);
}

int PolledTestEditor::poll() {
  EditorPollState state = pollState();
  return pollEditorEvents(state);
}

void PolledTestEditor::dispose() {
  if (disposed) return;
  disposed = true;
  releasePollSlot(this);
  forgetNativeView(view);
  coordinator.detach();
  coordinator.destroy();
}

std::string PolledTestEditor::print() const {
  return editor::testing::printCursorText(document.buffer, viewModel.cursorManager.cursors());
}

EditorTheme themeOfFontSize(double size) {
  EditorTheme theme = darkTheme();
  theme.fontSize = size;
  return theme;
}

void PollTest::SetUp() {
  resetViewModelEditorViewModel();
  ffi = std::make_shared<native::NoOpFFI>();
  timers = std::make_shared<editor::testing::FakeIntervalTimers>();
  resetZorvaEditorComponent(ffi, timers);
}

void PollTest::TearDown() {
  resetZorvaEditorComponent(nullptr, nullptr);
  resetViewModelEditorViewModel();
}

std::map<KoltEditorHandle, std::vector<std::string>> decorationsHeld(const native::NoOpFFI& ffi) {
  std::map<KoltEditorHandle, std::vector<std::string>> held;
  for (const native::FfiCall& call : ffi.calls()) {
    if (call.method != "beginFrame" && call.method != "renderDecorations") continue;
    const auto handle = std::get<KoltEditorHandle>(call.args.at(0));
    if (call.method == "beginFrame") {
      held[handle].clear();
    } else {
      held[handle].push_back(std::get<std::string>(call.args.at(1)));
    }
  }
  return held;
}

std::vector<std::string> callsOf(const native::NoOpFFI& ffi, std::string_view method,
                                 KoltEditorHandle handle) {
  std::vector<std::string> found;
  for (const native::FfiCall& call : ffi.calls()) {
    if (call.method == method && !call.args.empty() &&
        std::get_if<KoltEditorHandle>(&call.args[0]) != nullptr &&
        std::get<KoltEditorHandle>(call.args[0]) == handle) {
      found.push_back(native::describeCall(call));
    }
  }
  return found;
}

}  // namespace zanfo::editor::zorva::testing

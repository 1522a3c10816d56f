/*
 * Opens a real editor on a marked text and lets a test drive its polling by hand. The constructor
 * takes the call recorder from the module state, so the module must be set up around one first.
 * Events queued on the recorder for this view wait there until a poll. Each call the editor makes
 * through the recorder stays in its log, which the two free functions at the end read back per
 * view handle.
 */
#include "tests/editor/zorva/polled_editor_fixture.h"

#include <stdexcept>

#include "editor/zorva/editor_module_state.h"
#include "tests/editor/support/cursor_text.h"

namespace zanfo::editor::zorva::testing {
namespace {

std::shared_ptr<native::NoOpFFI> moduleRecorder() {
  // The cast gives null when the module runs on another interface, and the throw then stops the
  // test at setup.
  auto recorder = std::dynamic_pointer_cast<native::NoOpFFI>(editorModuleState().nativeInterface);
  if (!recorder) throw std::logic_error("the module is not set up with a call recorder");
  return recorder;
}

std::unique_ptr<Editor> openMarked(std::string_view marked, double fontSize, double height,
                                   std::shared_ptr<native::NoOpFFI> ffi) {
  editor::testing::CursorText parsed = editor::testing::parseCursorText(marked);
  EditorOptions options = EditorHost::jsonDocumentOptions(parsed.text);
  options.fontSize = fontSize;
  options.ffi = std::move(ffi);
  auto editor = std::make_unique<Editor>(800, height, std::move(options));
  editor->viewModel().cursorManager.setCursors(std::move(parsed.cursors));
  editor->viewModel()._syncZorvaCursor();
  return editor;
}

}  // namespace

// Members initialize in declaration order: the recorder goes into the component, and the two
// references then bind to what the component hands out.
PolledTestEditor::PolledTestEditor(std::string_view marked, double fontSize, double height)
    : ffi(moduleRecorder()),
      component(openMarked(marked, fontSize, height, ffi)),
      viewModel(component->viewModel()),
      view(component->view()) {}

int PolledTestEditor::poll(bool disposed) {
  double width = component->width();
  double height = component->height();
  // Starts at 0 on each call, so no request for a first render carries over between polls.
  int needsInitialRender = 0;
  EditorPollState state{view,
                        viewModel,
                        component->coordinator(),
                        width,
                        height,
                        needsInitialRender,
                        disposed || component->isDisposed(),
                        component->isReadOnly()};
  return pollEditorEvents(state);
}

std::string PolledTestEditor::print() const {
  return editor::testing::printCursorText(component->document().buffer,
                                          viewModel.cursorManager.cursors());
}

std::map<KoltEditorHandle, std::vector<std::string>> decorationsHeld(const native::NoOpFFI& ffi) {
  std::map<KoltEditorHandle, std::vector<std::string>> held;
  for (const native::FfiCall& call : ffi.calls()) {
    if (call.method != "beginFrame" && call.method != "renderDecorations") continue;
    const auto handle = std::get<KoltEditorHandle>(call.args.at(0));
    if (call.method == "beginFrame") {
      // Indexing creates the entry, so a view whose frame held no decorations appears with an
      // empty list.
      held[handle].clear();
    } else {
      held[handle].push_back(std::get<std::string>(call.args.at(1)));
    }
  }
  return held;
}

std::vector<std::string> viewCalls(const native::NoOpFFI& ffi, std::string_view method,
                                   KoltEditorHandle handle) {
  std::vector<std::string> found;
  for (const native::FfiCall& call : ffi.calls()) {
    // Calls without arguments, or whose first argument is no handle, are passed over before
    // std::get could throw.
    if (call.method == method && !call.args.empty() &&
        std::get_if<KoltEditorHandle>(&call.args[0]) != nullptr &&
        std::get<KoltEditorHandle>(call.args[0]) == handle) {
      found.push_back(native::describeCall(call));
    }
  }
  return found;
}

}  // namespace zanfo::editor::zorva::testing

/*
 * Gives each editor test fresh module state and editors wired to a call recorder: construction
 * resets the shared state, make builds editors on the recorder, and logOf reads its calls back as
 * text.
 */
#include "tests/editor/zorva/editor_host_fixture.h"

#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/view_model/direct_tokenizer_state.h"

namespace zanfo::editor::zorva::testing {

EditorHost::EditorHost() {
  initCoreTokenizerKeywordSyntaxEngine();
  resetViewModelDirectTokenizer();
  resetViewModelEditorViewModel();
  resetZorvaEditorComponent(ffi, timers);
}

EditorHost::~EditorHost() {
  // The module state outlives the fixture, so null replaces this test's recorder and timers.
  resetZorvaEditorComponent(nullptr, nullptr);
  resetViewModelDirectTokenizer();
}

EditorOptions EditorHost::jsonDocumentOptions(std::string content) {
  EditorOptions options;
  options.content = std::move(content);
  options.language = "json";
  options.theme = "dark";
  options.fontSize = 13;
  options.fontFamily = "Menlo";
  return options;
}

std::unique_ptr<Editor> EditorHost::make(EditorOptions options, double width, double height) {
  // An interface chosen by the test itself takes precedence over the fixture's recorder.
  if (!options.ffi) options.ffi = ffi;
  return std::make_unique<Editor>(width, height, std::move(options));
}

std::vector<std::string> EditorHost::logOf(std::string_view method) const {
  std::vector<std::string> found;
  for (const native::FfiCall& call : ffi->calls()) {
    if (call.method == method) found.push_back(native::describeCall(call));
  }
  return found;
}

}  // namespace zanfo::editor::zorva::testing

/*
 * Ties a text buffer to a version counter, a listener and a saved snapshot. Edits are queued in a
 * builder, applied to the buffer together, counted as one version and then reported.
 */
#include "editor/core/document/document.h"

#include "base/module_set_up.h"
#include "editor/core/document/encoding.h"

namespace zanfo::editor {

namespace {

std::string languageOf(const std::string& uri, std::optional<std::string>& given) {
  return given && !given->empty() ? std::move(*given) : EditorDocument::detectLanguage(uri);
}

}  // namespace

EditorDocument::EditorDocument(std::string name, std::string_view content,
                               std::optional<std::string> language)
    : uri(std::move(name)),
      encoding("utf-8"),
      lineEnding(detectLineEnding(content)),
      buffer(content),
      languageId(languageOf(uri, language)),
      _savedSnapshot(buffer.snapshot()) {}

// Members are initialised in the order the class declares them, so `lineEnding` is read from
// `content` before `buffer` moves it away. Declaring `buffer` earlier would break that.
EditorDocument::EditorDocument(std::string name, std::string&& content,
                               std::optional<std::string> language)
    : uri(std::move(name)),
      encoding("utf-8"),
      lineEnding(detectLineEnding(content)),
      buffer(std::move(content)),
      languageId(languageOf(uri, language)),
      _savedSnapshot(buffer.snapshot()) {}

std::vector<TextEdit> EditorDocument::edit(const EditCallback& callback) {
  auto builder = std::make_shared<EditBuilder>();
  callback(builder);
  // A copy, because `commit` returns the builder's own list. Committing also closes the builder,
  // so a callback that kept the pointer cannot queue more edits later.
  std::vector<TextEdit> edits = builder->commit();
  if (!edits.empty()) {
    buffer.applyEdits(edits);
    ++_version;
    // Called last, so the listener sees the new text and version. An empty set of edits changes
    // neither and is not reported.
    if (_onEdit) _onEdit(edits);
  }
  return edits;
}

// Counts as a new version, but the listener is not told.
void EditorDocument::revert() {
  buffer.restoreSnapshot(_savedSnapshot);
  ++_version;
}

void initCoreDocumentDocument() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreDocumentDocument");
}

}  // namespace zanfo::editor

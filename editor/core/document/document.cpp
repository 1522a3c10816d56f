#include "editor/core/document/document.h"

#include "editor/core/document/encoding.h"

namespace zanfo::editor {

EditorDocument::EditorDocument(std::string name, std::string_view content,
                               std::optional<std::string> language)
    : uri(std::move(name)),
      buffer(content),
      languageId(language && !language->empty() ? std::move(*language) : detectLanguage(uri)),
      encoding("utf-8"),
      lineEnding(detectLineEnding(content)),
      _savedSnapshot(buffer.snapshot()) {}

std::vector<TextEdit> EditorDocument::edit(const EditCallback& callback) {
  auto builder = std::make_shared<EditBuilder>();
  callback(builder);
  std::vector<TextEdit> edits = builder->commit();
  if (!edits.empty()) {
    buffer.applyEdits(edits);
    ++_version;
    if (_onEdit) _onEdit(edits);
  }
  return edits;
}

void EditorDocument::revert() {
  buffer.restoreSnapshot(_savedSnapshot);
  ++_version;
}

void initCoreDocumentDocument() {
  // The module keeps no state; the call only marks its place in the start-up order.
  static const bool initialised = true;
  (void)initialised;
}

}  // namespace zanfo::editor

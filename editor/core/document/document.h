#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/document/edit_builder.h"

namespace zanfo::editor {

// The one document an editor shows: its name, its buffer (created once, never replaced), its
// language id, encoding name, the line ending its content arrived with, a version counter and
// the saved state. Changes made on `buffer` directly leave the version and the listener alone.
class EditorDocument {
 public:
  using EditCallback = std::function<void(const std::shared_ptr<EditBuilder>&)>;
  using EditListener = std::function<void(const std::vector<TextEdit>&)>;

  // An absent or empty language id is derived from the name.
  EditorDocument(std::string uri, std::string_view content,
                 std::optional<std::string> languageId = std::nullopt);
  EditorDocument(std::string uri, const char* content,
                 std::optional<std::string> languageId = std::nullopt)
      : EditorDocument(std::move(uri), std::string_view(content), std::move(languageId)) {}
  // The buffer takes the content's bytes over instead of copying them.
  EditorDocument(std::string uri, std::string&& content,
                 std::optional<std::string> languageId = std::nullopt);

  const std::string uri;
  const std::string encoding;
  // Read from the content before the buffer makes its line breaks "\n".
  const std::string lineEnding;
  TextBuffer buffer;
  std::string languageId;

  // Queues edits through a fresh builder and applies them as one set. When the callback throws,
  // nothing is applied. Answers the queued edits in queueing order.
  std::vector<TextEdit> edit(const EditCallback& callback);
  // One listener at a time; an empty function removes it.
  void onEdit(EditListener listener) { _onEdit = std::move(listener); }
  void markSaved() { _savedSnapshot = buffer.snapshot(); }
  void revert();

  std::int64_t version() const { return _version; }
  // Whether the buffer's text differs from the saved text.
  bool isDirty() const { return !buffer.hasTextOf(_savedSnapshot); }

  static std::string detectLanguage(std::string_view uri);

 private:
  std::int64_t _version = 0;
  BufferSnapshot _savedSnapshot;
  EditListener _onEdit;
};

void initCoreDocumentDocument();

}  // namespace zanfo::editor

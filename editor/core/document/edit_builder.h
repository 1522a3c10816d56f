#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/buffer/text_edit.h"

namespace zanfo::editor {

// Collects the edits of one change of a document. Offsets of all queued edits refer to the text
// before any of them is applied; nothing is validated. Once committed it refuses further edits.
class EditBuilder {
 public:
  // Each throws std::logic_error "EditBuilder already committed" after commit().
  void insert(std::int64_t offset, std::string text);
  void remove(std::int64_t offset, std::int64_t length);
  void replace(std::int64_t offset, std::int64_t length, std::string text);

  // Answers the builder's own list; may be called again and answers the same list.
  const std::vector<TextEdit>& commit();
  bool hasEdits() const { return !_edits.empty(); }

 private:
  void queue(TextEdit edit);

  std::vector<TextEdit> _edits;
  bool _committed = false;
};

void initCoreDocumentEditBuilder();

}  // namespace zanfo::editor

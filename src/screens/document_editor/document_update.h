#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zanfo::document_editor {

// The update that writes an edited document back, or why none can be sent.
struct DocumentUpdate {
  std::optional<std::string> update;  // {"$set":<the content, compact>}
  std::string error;                  // "Invalid JSON: " and a reason; empty exactly with update

  explicit operator bool() const { return update.has_value(); }
};

// Reads the editor's text as one JSON object, members in their order, and wraps it, written
// compactly, in "$set", so that the update sets the members the text holds and leaves any other
// member of the stored document alone. Refused, with "Invalid JSON: " and the reader's message
// (or "parse error" when it gives none), when the text does not parse or nests too deep; with
// "Invalid JSON: " and the kind of value when it parses to anything but an object, which "$set"
// cannot take. Integers that fit 64 bits keep their exact value; other numbers keep the value a
// 64-bit float holds.
DocumentUpdate setUpdateFor(std::string_view content);

}  // namespace zanfo::document_editor

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zanfo::platform {

// Where one document of a find's answer array stands in the answer text.
struct DocumentSpan {
  std::int64_t begin = 0;  // the element's first byte
  std::int64_t end = 0;    // one past its last byte
  // Top-level members other than one written exactly "_id", for the card's height before it
  // is built (a document that is not an object shows none).
  std::int64_t shownFields = 0;
  bool operator==(const DocumentSpan&) const = default;
};

// A find's answer: the JSON text of the array of documents (or of an {"error": ...} object),
// and, when the application's own writer wrote it, where each document stands in it. Such a
// text is well-formed by construction and is never read again to find its documents; a text
// from elsewhere comes without `documents` and must be read (and checked) first.
struct FindAnswer {
  std::string text;
  std::optional<std::vector<DocumentSpan>> documents;
};

}  // namespace zanfo::platform

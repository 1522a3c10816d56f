#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zanfo::workspace {

// Where each document of a find's answer array stands in the answer text, found in one pass
// over the bytes without building the documents, so that a card can read its own document
// only when it is built.
struct DocumentSpan {
  std::int64_t begin = 0;  // the element's first byte
  std::int64_t end = 0;    // one past its last byte
  // Top-level members other than one written exactly "_id", for the card's height before it
  // is built (a document that is not an object shows none).
  std::int64_t shownFields = 0;
};

// Whether the JSON reader reads the whole text into a value: no syntax error and no number too
// large for a double (which the reader refuses although its syntax is fine). Builds nothing.
bool isReadableJson(std::string_view text);

// The elements of a top-level array, in order. Precondition: `arrayText` is valid JSON whose
// value is an array (check it with the JSON reader first); leading and trailing blanks allowed.
std::vector<DocumentSpan> indexArrayElements(std::string_view arrayText);

}  // namespace zanfo::workspace

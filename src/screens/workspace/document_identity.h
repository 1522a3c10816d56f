#pragma once

#include <optional>
#include <string>

#include "platform/mongo/bson_bytes.h"
#include "platform/mongo/find_answer.h"

namespace zanfo::workspace {

// The filter that selects exactly one document, {"_id": <its identifier>} as BSON, or why none
// can be built (see document_id.h for the reasons).
struct ExactIdFilter {
  std::optional<platform::BsonBytes> filter;
  std::string error;  // empty exactly when filter is present

  explicit operator bool() const { return filter.has_value(); }
};

// From the BSON the server sent, its first top-level "_id" value byte for byte: no identifier,
// not even an embedded document that looks like an ObjectId, selects another document. A
// document from elsewhere, without BSON, takes idFilterOf of its text, read as extended JSON.
ExactIdFilter exactIdFilterOf(const platform::FoundDocument& document);

// The document as a save compares the edited text with it: the BSON the server sent, or a text
// from elsewhere read as extended JSON; or why it cannot be read.
struct OpenedBson {
  std::optional<platform::BsonBytes> bson;
  std::string error;
};
OpenedBson openedBsonOf(const platform::FoundDocument& document);

}  // namespace zanfo::workspace

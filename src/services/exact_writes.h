#pragma once

#include <optional>
#include <string>

#include "platform/mongo/bson_bytes.h"

namespace zanfo::services {

// The JSON text that carries a BSON document to the web build's companion, or why none does: a
// text that would not read back as the very same document (it holds an embedded document that
// looks like a typed value, a string that is not UTF-8, a name twice) would make the companion
// act on another value.
struct CompanionText {
  std::optional<std::string> text;
  std::string refusal;
};
CompanionText companionTextOf(const platform::BsonBytes& document);

// Whether a filter selects something: a document with at least one member.
bool isSelectiveFilter(const platform::BsonBytes& filter);

}  // namespace zanfo::services

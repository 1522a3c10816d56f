#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/mongo/bson_bytes.h"
#include "runtime/pending.h"

// What the update and the delete of one document share.

namespace zanfo::services {

// The count a write answers, once it has settled (waited for in place). A failure writes
// `failedPrefix` and its message in the status line and counts 0.
std::int64_t countOfWrite(const runtime::Pending<std::int64_t>& written, const char* failedPrefix);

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

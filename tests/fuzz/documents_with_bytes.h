#pragma once

// Documents for the save oracle's tests, written as extended JSON, where "<FF>" or "<FE>" in a
// string stands for that one byte (JSON has no text for a string that is not UTF-8), and
// documents rebuilt with some of their values replaced.

#include <bson/bson.h>

#include <string>
#include <string_view>
#include <variant>

#include "platform/mongo/bson_bytes.h"
#include "platform/mongo/bson_document.h"

namespace zanfo::fuzzing::testing {

inline std::string withBytes(std::string text) {
  for (const auto& [marker, byte] : {std::pair{"<FF>", '\xFF'}, std::pair{"<FE>", '\xFE'}}) {
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
      text.replace(at, 4, 1, byte);
  }
  return text;
}

// Appends the members `members` iterates over, each value that `replace` answers for replaced by
// what it appends; documents and arrays are rebuilt around them.
using Replace = bool (*)(bson_t& out, const char* key, const bson_iter_t& value);

inline void rebuild(bson_t& out, bson_iter_t& members, Replace replace) {
  while (bson_iter_next(&members)) {
    const char* key = bson_iter_key(&members);
    bson_iter_t inner;
    bson_t child;
    if (BSON_ITER_HOLDS_DOCUMENT(&members) && bson_iter_recurse(&members, &inner)) {
      bson_append_document_begin(&out, key, -1, &child);
      rebuild(child, inner, replace);
      bson_append_document_end(&out, &child);
    } else if (BSON_ITER_HOLDS_ARRAY(&members) && bson_iter_recurse(&members, &inner)) {
      bson_append_array_begin(&out, key, -1, &child);
      rebuild(child, inner, replace);
      bson_append_array_end(&out, &child);
    } else if (!replace(out, key, members)) {
      platform::appendExactly(out, key, members);
    }
  }
}

inline bool stringWithBytes(bson_t& out, const char* key, const bson_iter_t& value) {
  if (!BSON_ITER_HOLDS_UTF8(&value)) return false;
  std::uint32_t length = 0;
  const char* utf8 = bson_iter_utf8(&value, &length);
  const std::string text = withBytes(std::string(utf8, length));
  return bson_append_utf8(&out, key, -1, text.data(), static_cast<int>(text.size()));
}

// The document the extended JSON stands for, its markers made bytes; empty when it does not read.
inline platform::BsonBytes documentOf(std::string_view json) {
  platform::JsonObjectParse read = platform::parseJsonObject(json);
  const auto* document = std::get_if<platform::BsonDocument>(&read);
  if (document == nullptr) return {};
  bson_iter_t members;
  bson_iter_init(&members, document->get());
  platform::BsonDocument copy(bson_new());
  rebuild(*copy.get(), members, stringWithBytes);
  return platform::bytesOf(*copy.get());
}

}  // namespace zanfo::fuzzing::testing

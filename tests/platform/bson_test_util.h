#pragma once

#include <bson/bson.h>

#include <string>

#include "platform/mongo/bson_document.h"
#include "platform/mongo/bson_json_writer.h"

namespace zanfo::platform::testing {

inline std::string writeJson(const bson_t& document) {
  std::string out;
  if (!appendRelaxedJson(out, document)) return "<not written>";
  return out;
}

// libbson's canonical form: one text per BSON value, the oracle for "same document".
inline std::string canonical(const bson_t& document) {
  char* text = bson_as_canonical_extended_json(&document, nullptr);
  std::string result = text != nullptr ? text : "<no canonical form>";
  bson_free(text);
  return result;
}

inline std::string canonicalOfJson(const std::string& json) {
  bson_error_t error;
  BsonDocument parsed(bson_new_from_json(reinterpret_cast<const std::uint8_t*>(json.data()),
                                         static_cast<ssize_t>(json.size()), &error));
  if (!parsed) return std::string("<does not parse: ") + error.message + ">";
  return canonical(*parsed.get());
}

// The application's own reading of a JSON text; the empty document when it refuses it.
inline BsonDocument readBack(const std::string& json) {
  JsonObjectParse parsed = parseJsonObject(json);
  if (auto* document = std::get_if<BsonDocument>(&parsed)) return std::move(*document);
  return BsonDocument(bson_new());
}

inline std::string bytesOf(const bson_t& document) {
  return std::string(reinterpret_cast<const char*>(bson_get_data(&document)), document.len);
}
inline std::string bytesOf(const BsonDocument& document) {
  return bytesOf(*document.get());
}

}  // namespace zanfo::platform::testing

#include "platform/mongo/bson_document.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/json_reading.h"
#include "platform/json_scan.h"
#include "platform/mongo/extended_json_reader.h"

namespace zanfo::platform {

bool appendExactly(bson_t& out, std::string_view key, const bson_iter_t& iter) {
  // One element, [type][key][0][value], in a document of its own that is then appended raw.
  const auto* value = reinterpret_cast<const char*>(iter.raw + iter.d1);
  const std::size_t valueLength = iter.next_off - iter.d1;
  std::string element(4, '\0');
  element.push_back(static_cast<char>(iter.raw[iter.type]));
  element.append(key);
  element.push_back('\0');
  element.append(value, valueLength);
  element.push_back('\0');
  const auto length = static_cast<std::uint32_t>(element.size());
  std::memcpy(element.data(), &length, sizeof length);  // little-endian, as BSON
  bson_t one;
  return bson_init_static(&one, reinterpret_cast<const std::uint8_t*>(element.data()),
                          element.size()) &&
         bson_concat(&out, &one);
}

JsonObjectParse parseJsonObject(std::string_view text) {
  const std::size_t start = skipJsonBlanks(text, 0);
  if (start == text.size() || text[start] != '{') return std::string("not a JSON object");
  // The object's end, found before the reader sees the text, says in plain words what is wrong
  // with "{} x", "{}{}" or an object that never closes.
  const std::optional<std::size_t> end = jsonContainerEnd(text, start);
  if (!end) return std::string("unexpected end of the JSON text");
  if (skipJsonBlanks(text, *end) != text.size()) {
    return std::string("unexpected text after the JSON object");
  }
  const JsonReading read = readOutsideJson(text.substr(start, *end - start));
  if (!read.value) return read.error;
  BsonDocument document(bson_new());
  std::string failure;
  if (!appendExtendedJson(*document.get(), *read.value, failure)) return failure;
  return document;
}

}  // namespace zanfo::platform

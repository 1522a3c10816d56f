#include "platform/mongo/bson_document.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/json_reading.h"
#include "platform/mongo/extended_json_reader.h"

namespace zanfo::platform {
namespace {

bool isJsonSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the JSON value that opens at `start` with '{', found by matching brackets outside
// strings; nullopt when it never closes. It says in plain words what is wrong with "{} x",
// "{}{}" or an object that never closes, before the reader sees them.
std::optional<std::size_t> objectEnd(std::string_view text, std::size_t start) {
  std::int64_t depth = 0;
  bool inString = false;
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (--depth == 0) return i + 1;
    }
  }
  return std::nullopt;
}

}  // namespace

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
  std::size_t start = 0;
  while (start < text.size() && isJsonSpace(text[start]))
    ++start;
  if (start == text.size() || text[start] != '{') return std::string("not a JSON object");
  const std::optional<std::size_t> end = objectEnd(text, start);
  if (!end) return std::string("unexpected end of the JSON text");
  for (std::size_t i = *end; i < text.size(); ++i) {
    if (!isJsonSpace(text[i])) return std::string("unexpected text after the JSON object");
  }
  const JsonReading read = readOutsideJson(text.substr(start, *end - start));
  if (!read.value) return read.error;
  BsonDocument document(bson_new());
  std::string failure;
  if (!appendExtendedJson(*document.get(), *read.value, failure)) return failure;
  return document;
}

}  // namespace zanfo::platform

#include "platform/mongo/bson_document.h"

#include <optional>

namespace zanfo::platform {
namespace {

bool isJsonSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the JSON value that opens at `start` with '{', found by matching brackets outside
// strings; nullopt when it never closes. libbson reads only the first value of a text, so
// this is what tells "{} x" and "{}{}" apart from a single object.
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
  bson_error_t error;
  const std::string_view object = text.substr(start, *end - start);
  BsonDocument document(bson_new_from_json(reinterpret_cast<const std::uint8_t*>(object.data()),
                                           static_cast<ssize_t>(object.size()), &error));
  if (!document) return std::string(error.message);
  return document;
}

}  // namespace zanfo::platform

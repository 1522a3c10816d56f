#include "platform/mongo/bson_document.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/json_reading.h"
#include "platform/json_scan.h"
#include "platform/mongo/extended_json_reader.h"

namespace zanfo::platform {

bool isWellFormed(const bson_t& document) {
  // A stack of open documents rather than recursion, since nesting is bounded only by the size;
  // each holds where its walk stands, as a bson_iter_t's alignment cannot be kept in a vector.
  struct Open {
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t offset = 0;  // of the element last visited, when `started`
    std::uint32_t keyLength = 0;
    bool started = false;
  };
  std::vector<Open> open{{bson_get_data(&document), document.len}};
  while (!open.empty()) {
    Open& walk = open.back();
    bson_iter_t iter;
    const bool placed = walk.started
                            ? bson_iter_init_from_data_at_offset(&iter, walk.data, walk.length,
                                                                 walk.offset, walk.keyLength)
                            : bson_iter_init_from_data(&iter, walk.data, walk.length);
    if (!placed) return false;
    if (!bson_iter_next(&iter)) {
      if (iter.err_off != 0) return false;
      open.pop_back();
      continue;
    }
    walk.started = true;
    walk.offset = bson_iter_offset(&iter);
    walk.keyLength = bson_iter_key_len(&iter);
    Open inner;
    if (BSON_ITER_HOLDS_DOCUMENT(&iter)) {
      bson_iter_document(&iter, &inner.length, &inner.data);
    } else if (BSON_ITER_HOLDS_ARRAY(&iter)) {
      bson_iter_array(&iter, &inner.length, &inner.data);
    } else if (BSON_ITER_HOLDS_CODEWSCOPE(&iter)) {
      std::uint32_t codeLength = 0;
      bson_iter_codewscope(&iter, &codeLength, &inner.length, &inner.data);
    } else {
      continue;
    }
    if (inner.data == nullptr) return false;
    open.push_back(inner);
  }
  return true;
}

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

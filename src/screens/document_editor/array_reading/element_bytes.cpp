#include "screens/document_editor/array_reading/element_bytes.h"

#include <functional>

#include "base/hash_mix.h"
#include "screens/document_editor/built_against.h"

namespace zanfo::document_editor {

using platform::JsonNode;

StoredBytes storedBytesAt(const StoredMembers& stored, std::size_t j) {
  bson_iter_t element;
  if (!stored.at(j, element)) return {};
  return {static_cast<std::uint8_t>(bson_iter_type(&element)),
          std::string_view(reinterpret_cast<const char*>(element.raw + element.d1),
                           element.next_off - element.d1)};
}

std::size_t hashOfBytes(const StoredBytes& bytes) {
  std::size_t hash = bytes.type;
  mixHash(hash, std::hash<std::string_view>{}(bytes.value));
  return hash;
}

bool typedAlike(const JsonNode& a, const JsonNode& b) {
  if (a.kind != b.kind || a.text != b.text || a.elements.size() != b.elements.size() ||
      a.members.size() != b.members.size()) {
    return false;
  }
  for (std::size_t k = 0; k < a.elements.size(); ++k) {
    if (!typedAlike(a.elements[k], b.elements[k])) return false;
  }
  for (std::size_t k = 0; k < a.members.size(); ++k) {
    if (a.members[k].name != b.members[k].name ||
        !typedAlike(a.members[k].value, b.members[k].value)) {
      return false;
    }
  }
  return true;
}

std::size_t typedHashOf(const JsonNode& node) {
  std::size_t hash = static_cast<std::size_t>(node.kind);
  mixHash(hash, std::hash<std::string>{}(node.text));
  for (const JsonNode& element : node.elements)
    mixHash(hash, typedHashOf(element));
  for (const platform::JsonMember& member : node.members) {
    mixHash(hash, std::hash<std::string>{}(member.name));
    mixHash(hash, typedHashOf(member.value));
  }
  return hash;
}

std::string storedElementBytes(const StoredMembers& stored, std::size_t j) {
  bson_iter_t element;
  return stored.at(j, element) ? storedValueBytes(element) : std::string();
}

}  // namespace zanfo::document_editor

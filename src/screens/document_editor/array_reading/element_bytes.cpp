/*
 * Gives a stored element's type and value, as a view to compare and hash or as a string of its
 * own.
 */
#include "screens/document_editor/array_reading/element_bytes.h"

#include <functional>

#include "base/hash_mix.h"
#include "screens/document_editor/built_against.h"

namespace zanfo::document_editor {

StoredBytes storedBytesAt(const StoredMembers& stored, std::size_t j) {
  bson_iter_t element;
  if (!stored.at(j, element)) return {};
  // The element's key, its index in the array, is left out, so equal values at different places
  // match.
  return {static_cast<std::uint8_t>(bson_iter_type(&element)),
          std::string_view(reinterpret_cast<const char*>(element.raw + element.d1),
                           element.next_off - element.d1)};
}

std::size_t hashOfBytes(const StoredBytes& bytes) {
  std::size_t hash = bytes.type;
  mixHash(hash, std::hash<std::string_view>{}(bytes.value));
  return hash;
}

std::string storedElementBytes(const StoredMembers& stored, std::size_t j) {
  bson_iter_t element;
  return stored.at(j, element) ? storedValueBytes(element) : std::string();
}

}  // namespace zanfo::document_editor

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json_tree.h"
#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {

// What makes two elements of a side interchangeable (a kind): stored elements alike in bytes,
// edited ones typed alike to the letter.

// A stored element's type and value bytes, as they stand in the stored array.
struct StoredBytes {
  std::uint8_t type = 0;
  std::string_view value;
  bool operator==(const StoredBytes&) const = default;
};
StoredBytes storedBytesAt(const StoredMembers& stored, std::size_t j);
std::size_t hashOfBytes(const StoredBytes& bytes);

// A stored element's type and value bytes as a string (built_against.h), "" where it cannot be
// read.
std::string storedElementBytes(const StoredMembers& stored, std::size_t j);

// Whether two edited values were typed alike, to the letter: then each is stored as the other
// would be wherever it stands.
bool typedAlike(const platform::JsonNode& a, const platform::JsonNode& b);
// A hash that agrees with typedAlike.
std::size_t typedHashOf(const platform::JsonNode& node);

}  // namespace zanfo::document_editor

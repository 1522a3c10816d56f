#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screens/document_editor/stored_members.h"

namespace zanfo::document_editor {

// What makes two stored elements interchangeable (a kind): alike in bytes (edited ones are
// typed alike to the letter: sameJson, numbers as typed).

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

}  // namespace zanfo::document_editor

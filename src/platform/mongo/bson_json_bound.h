#pragma once

#include <cstddef>
#include <cstdint>

namespace zanfo::platform {

// At least as many characters as appendRelaxedJson (bson_json_writer.h) writes for a member of a
// document, with the comma before it: its name of `nameBytes` bytes and its value of BSON type
// `type` held in `valueBytes` bytes. Read from those sizes alone, without forming a number or
// scanning a string, so that a text can be given its room before it is written in one pass. A
// document's text is its braces (kRelaxedJsonBraces) and its members'.
std::size_t relaxedJsonMemberBound(std::size_t nameBytes, std::uint8_t type,
                                   std::size_t valueBytes);

inline constexpr std::size_t kRelaxedJsonBraces = 2;

}  // namespace zanfo::platform

#pragma once

#include <cstdint>
#include <string_view>

// The search's own notion of a word byte, kept apart from the word classes of cursor moves:
// whole-word search looks at single bytes only.
namespace zanfo::editor::search {

// True for the bytes of ASCII letters, digits and "_"; every byte of a multi-byte character
// (128 and above) is a boundary.
constexpr bool isWordChar(unsigned char code) {
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
         (code >= 'a' && code <= 'z') || code == '_';
}

// True when neither the byte before [offset, offset + length) nor the byte after it is a word
// byte; the ends of the text count as boundaries.
bool isWholeWordAt(std::string_view text, std::int64_t offset, std::int64_t length);

}  // namespace zanfo::editor::search

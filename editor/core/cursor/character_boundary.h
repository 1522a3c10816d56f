#pragma once

#include <cstdint>
#include <string_view>

namespace zanfo::editor {

// Character boundaries of UTF-8 text, counted in bytes. Cursors and word boundaries rest only on
// these, so no edit ever splits a multi-byte character. Invalid sequences are taken byte by
// byte: a stray continuation byte or a truncated sequence is a character of its own, so every
// byte still belongs to exactly one character.

inline bool isUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The number of bytes a lead byte announces; 1 for ASCII and for bytes that cannot lead.
int utf8SequenceLength(unsigned char lead);

// The first byte of the character that holds byte `index`; `index` itself when it lies outside
// the text.
std::int64_t characterStart(std::string_view text, std::int64_t index);

// The offset just behind the character that holds byte `index`; `index + 1` outside the text.
std::int64_t characterEnd(std::string_view text, std::int64_t index);

// True at 0, at the end and beyond it, and before the first byte of every character.
inline bool isCharacterBoundary(std::string_view text, std::int64_t column) {
  return characterStart(text, column) == column;
}

}  // namespace zanfo::editor

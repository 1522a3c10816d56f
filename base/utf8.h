#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 as every part of the program reads it: strictly, in shortest form, without surrogates,
// up to U+10FFFF. A byte that does not begin such a sequence is a character of its own, U+FFFD,
// so every byte sequence decodes and every byte belongs to exactly one character: the caret
// steps over it and the screen gives it a cell, one byte at a time. Standard C++ only.

namespace zanfo {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character of UTF-8 text: its scalar value and how many bytes it takes.
struct Utf8Character {
  char32_t codePoint = 0;
  std::size_t length = 1;

  // A byte that begins no well-formed sequence (a well-formed U+FFFD takes three bytes).
  bool isMalformed() const { return length == 1 && codePoint == kReplacementCharacter; }
};

inline bool isUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}
inline bool isUtf8Continuation(char byte) {
  return isUtf8Continuation(static_cast<unsigned char>(byte));
}

namespace utf8_detail {

// How far the sequence at `at` runs well-formed: its bytes up to where it breaks off (at least
// the lead), and its code point when it is whole. The second byte's range rules out overlong
// forms, surrogates and values beyond U+10FFFF, so a whole sequence is a scalar value.
struct Sequence {
  std::size_t bytes = 1;
  bool whole = false;
  char32_t codePoint = 0;
};

inline Sequence sequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, true, lead};
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= text.size() || byte(i) < low || byte(i) > high) return {i, false, 0};
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {length, true, codePoint};
}

}  // namespace utf8_detail

// The character that starts at byte `at` (below the text's size). Inline: every walk over a
// text's characters calls it for each.
inline Utf8Character decodeUtf8At(std::string_view text, std::size_t at) {
  const utf8_detail::Sequence sequence = utf8_detail::sequenceAt(text, at);
  if (!sequence.whole) return {kReplacementCharacter, 1};
  return {sequence.codePoint, sequence.bytes};
}

// The bytes at `at` (below the text's size) that begin a well-formed sequence and stop where it
// breaks off: the whole character when it is well-formed, else at least one byte. A decoder that
// gives one U+FFFD for each such stretch (as text codecs do) reads the same characters.
std::size_t utf8PrefixLength(std::string_view text, std::size_t at);

// The first byte of the character that holds byte `index`; `index` itself outside the text.
std::int64_t characterStart(std::string_view text, std::int64_t index);

// The offset just behind the character that holds byte `index`; `index + 1` outside the text.
std::int64_t characterEnd(std::string_view text, std::int64_t index);

// True at 0, at the end and beyond it, and before the first byte of every character.
inline bool isCharacterBoundary(std::string_view text, std::int64_t column) {
  return characterStart(text, column) == column;
}

// Whether the text has no malformed byte.
bool isValidUtf8(std::string_view text);

// Appends the bytes of a scalar value (below 0x110000, not a surrogate).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace zanfo

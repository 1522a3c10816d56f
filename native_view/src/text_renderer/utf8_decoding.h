#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zanfo::native_view::text_renderer {

// One character of a UTF-8 text: its scalar value and how many bytes it takes. A byte that does
// not begin a well-formed sequence is one character of its own, U+FFFD, so every byte sequence
// decodes and every byte belongs to exactly one character.
struct Utf8Step {
  char32_t code_point = 0;
  std::size_t length = 1;
};

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The character that starts at byte at (at must be below the text's size).
Utf8Step decode_utf8_at(std::string_view text, std::size_t at);

// The number of characters, as decode_utf8_at counts them.
std::size_t count_characters(std::string_view text);

bool is_valid_utf8(std::string_view text);

// Appends the UTF-8 bytes of a scalar value (below 0x110000, not a surrogate).
void append_utf8(std::string& out, std::uint32_t code_point);

}  // namespace zanfo::native_view::text_renderer

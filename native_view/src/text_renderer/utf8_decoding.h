#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Where each character of one text starts, as decode_utf8_at counts characters, found without
// walking the text from its start every time: in an all-ASCII text character i starts at byte
// i; any other text keeps the start of every 256th character.
class CharacterIndex {
 public:
  CharacterIndex() = default;
  explicit CharacterIndex(std::string_view text);

  std::size_t character_count() const { return count_; }
  // The byte at which character index starts in text (the text the index was made of); the
  // text's size for an index at or beyond the count.
  std::size_t byte_of(std::string_view text, std::size_t index) const;

 private:
  static constexpr std::size_t kStride = 256;

  std::size_t count_ = 0;
  bool ascii_ = true;
  // Entry k: the byte at which character k x kStride starts.
  std::vector<std::size_t> strides_;
};

}  // namespace zanfo::native_view::text_renderer

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zanfo::editor {

// A set of bytes given by a text: a byte is a member when it occurs in the text. Bytes of 0x80
// and above occur in none of the sets below, so no part of a multi-byte character is a member.
class ByteSet {
 public:
  constexpr explicit ByteSet(std::string_view members) : _members(members) {
    for (const char c : members)
      _contains[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool contains(char c) const { return _contains[static_cast<unsigned char>(c)]; }
  constexpr std::string_view text() const { return _members; }

 private:
  std::string_view _members;
  std::array<bool, 256> _contains{};
};

// The character sets the line tokenizers test bytes against.
inline constexpr ByteSet identifierChars{
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$"};
inline constexpr ByteSet upperCaseChars{"ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
inline constexpr ByteSet digitChars{"0123456789"};
inline constexpr ByteSet hexDigitChars{"0123456789abcdefABCDEF"};
inline constexpr ByteSet octalDigitChars{"01234567"};
inline constexpr ByteSet operatorChars{"=+-*/<>!&|?:%~^"};
// Each of these is a token of its own in a line of code.
inline constexpr ByteSet punctuationChars{"{}[]().,;@#"};

// The white space that trimming the start of a line removes: blanks, tabs and the other ASCII
// control white space except the line break itself. Each counts as one byte of indentation.
inline constexpr ByteSet leadingWhitespaceChars{" \t\v\f\r"};

inline std::int64_t leadingWhitespaceLength(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && leadingWhitespaceChars.contains(line[n]))
    ++n;
  return static_cast<std::int64_t>(n);
}

inline std::string_view trimLeadingWhitespace(std::string_view line) {
  return line.substr(static_cast<std::size_t>(leadingWhitespaceLength(line)));
}

}  // namespace zanfo::editor

#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// Case for texts whose letters are ASCII by rule (connection strings, URL schemes, host names,
// hexadecimal digits, keywords): only A-Z and a-z change, whatever the process's locale says. The
// C library's tolower and toupper follow the locale, where "I" may lower to a dotless "ı" and
// bytes of UTF-8 sequences may change.

namespace zanfo {

inline constexpr char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline constexpr char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string asciiLowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), asciiLower);
  return text;
}

inline std::string asciiUppered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), asciiUpper);
  return text;
}

inline constexpr bool isAsciiLetter(char c) {
  return asciiLower(c) >= 'a' && asciiLower(c) <= 'z';
}

inline constexpr bool isAsciiAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || isAsciiLetter(c);
}

inline bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// Where `part` next stands in `text` at or after `from`, or std::string_view::npos.
inline std::size_t findIgnoringAsciiCase(std::string_view text, std::string_view part,
                                         std::size_t from = 0) {
  if (from > text.size()) return std::string_view::npos;
  const auto at =
      std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), part.begin(),
                  part.end(), [](char a, char b) { return asciiLower(a) == asciiLower(b); });
  return at == text.end() && !part.empty() ? std::string_view::npos
                                           : static_cast<std::size_t>(at - text.begin());
}

}  // namespace zanfo

#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// Comparing texts without regard to ASCII case, as connection strings, URL schemes and host names
// are compared: bytes beyond ASCII compare as they are, whatever the process's locale says.

namespace zanfo::platform {

inline constexpr char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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

}  // namespace zanfo::platform

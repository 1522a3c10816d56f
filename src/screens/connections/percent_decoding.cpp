/*
 * Decodes %XX sequences in one pass from left to right, with or without a record of where each
 * byte was written. Both functions step over the two digits that percentEscapeAt used, so a
 * decoded "%" never starts another sequence: "%2541" gives "%41".
 */
#include "screens/connections/percent_decoding.h"

#include <optional>

namespace zanfo::connections {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte a "%XX" sequence at `i` stands for, or nothing where none starts there.
std::optional<char> percentEscapeAt(std::string_view text, std::size_t i) {
  // The length is tested before the digits, so a "%" too near the end is kept without reading past
  // it.
  if (text[i] != '%' || i + 2 >= text.size() || hexValue(text[i + 1]) < 0 ||
      hexValue(text[i + 2]) < 0) {
    return std::nullopt;
  }
  return static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
}

}  // namespace

std::string percentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::optional<char> escaped = percentEscapeAt(text, i);
    decoded.push_back(escaped.value_or(text[i]));
    if (escaped) i += 2;
  }
  return decoded;
}

// Needs `from` <= text.size(), since the subtraction is unsigned. "a%40b" from 0 gives "a@b" with
// origins 0, 1, 4, 5.
DecodedText percentDecodedFrom(std::string_view text, std::size_t from) {
  DecodedText decoded;
  decoded.text.reserve(text.size() - from);
  decoded.origins.reserve(text.size() - from + 1);
  for (std::size_t i = from; i < text.size(); ++i) {
    const std::optional<char> escaped = percentEscapeAt(text, i);
    decoded.text.push_back(escaped.value_or(text[i]));
    decoded.origins.push_back(i);
    if (escaped) i += 2;
  }
  // With this last entry, byte j was written in [origins[j], origins[j + 1]) even for the final
  // byte.
  decoded.origins.push_back(text.size());
  return decoded;
}

}  // namespace zanfo::connections

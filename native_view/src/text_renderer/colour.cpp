#include "native_view/src/text_renderer/colour.h"

#include <optional>

namespace zanfo::native_view::text_renderer {
namespace {

std::optional<int> hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// A pair reads as an unsigned base-16 number with an optional plus sign; anything else is 255.
int read_pair(char first, char second) {
  const auto low = hex_digit(second);
  if (!low) return 255;
  if (first == '+') return *low;
  const auto high = hex_digit(first);
  return high ? *high * 16 + *low : 255;
}

}  // namespace

Rgb parse_color(std::string_view text) {
  while (!text.empty() && text.front() == '#')
    text.remove_prefix(1);
  if (text.size() < 6) return {1, 1, 1};
  return {read_pair(text[0], text[1]) / 255.0, read_pair(text[2], text[3]) / 255.0,
          read_pair(text[4], text[5]) / 255.0};
}

}  // namespace zanfo::native_view::text_renderer

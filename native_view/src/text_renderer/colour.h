#pragma once

#include <string_view>

namespace zanfo::native_view {

// Colour components run from 0 to 1.
struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Rgba {
  double r = 0;
  double g = 0;
  double b = 0;
  double a = 1;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

namespace text_renderer {

// The one way the view reads a colour text: leading "#" signs are dropped, then three pairs of
// hexadecimal digits give red, green and blue; anything after them is ignored. A pair is two
// hexadecimal digits in either case or "+" and one digit; any other pair is 255. Fewer than six
// bytes give white. Never fails.
Rgb parse_color(std::string_view text);

}  // namespace text_renderer
}  // namespace zanfo::native_view

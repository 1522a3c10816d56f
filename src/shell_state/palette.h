#pragma once

namespace zanfo::shell_state {

// A colour without alpha: each widget that takes a palette role passes its own alpha.
struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
  bool operator==(const Rgb&) const = default;
};

// The nine colour roles of the theme, chosen once at start-up from the dark or light values.
struct Palette {
  Rgb bgColor;
  Rgb surfaceColor;
  Rgb sidebarColor;
  Rgb textColor;
  Rgb mutedColor;
  Rgb dimColor;
  Rgb accentColor;
  Rgb errorColor;
  Rgb successColor;
};

Palette paletteFor(bool dark);

// Literal colours that several widgets use in both themes.
inline constexpr Rgb kAccent{1.0, 0.624, 0.11};
inline constexpr Rgb kError{0.91, 0.341, 0.165};
inline constexpr Rgb kSuccess{0.18, 0.769, 0.714};

}  // namespace zanfo::shell_state

/*
 * Picks the theme's colours; accent, error and success are shared constants, the other roles
 * differ between dark and light.
 */
#include "shell_state/palette.h"

namespace zanfo::shell_state {

Palette paletteFor(bool dark) {
  if (dark) {
    return Palette{
        .bgColor = {0.169, 0.176, 0.259},
        .surfaceColor = {0.227, 0.239, 0.337},
        .sidebarColor = {0.137, 0.145, 0.22},
        .textColor = {0.91, 0.914, 0.929},
        .mutedColor = {0.553, 0.6, 0.682},
        .dimColor = {0.42, 0.443, 0.58},
        .accentColor = kAccent,
        .errorColor = kError,
        .successColor = kSuccess,
    };
  }
  // Muted and dim trade values between the themes: (0.42, 0.443, 0.58) is dim in dark and muted
  // here. They are separate literals, so changing one leaves the other as it was.
  return Palette{
      .bgColor = {1.0, 0.973, 0.941},
      .surfaceColor = {1.0, 1.0, 1.0},
      .sidebarColor = {0.961, 0.929, 0.89},
      .textColor = {0.169, 0.176, 0.259},
      .mutedColor = {0.42, 0.443, 0.58},
      .dimColor = {0.553, 0.6, 0.682},
      .accentColor = kAccent,
      .errorColor = kError,
      .successColor = kSuccess,
  };
}

}  // namespace zanfo::shell_state

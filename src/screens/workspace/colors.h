#pragma once

#include "shell_state/palette.h"
#include "ui/widget.h"

namespace zanfo::workspace {

// A palette colour with alpha 1, as every colour of the workspace screens is set.
inline ui::Color opaque(const shell_state::Rgb& color) {
  return {color.r, color.g, color.b, 1.0};
}

}  // namespace zanfo::workspace

#pragma once

#include <optional>
#include <string>

#include "shell_state/palette.h"
#include "ui/widget.h"

namespace zanfo::app {

// A new text label in the interface font, styled in the order size, family, weight (only when
// given; the weight call takes the size again) and colour (only when given): the order decides
// the font the toolkit ends with.
ui::Widget shellLabel(const std::string& text, double size, std::optional<double> weight,
                      std::optional<ui::Color> color);

// A palette role or a literal colour with the alpha a widget passes.
ui::Color withAlpha(const shell_state::Rgb& rgb, double alpha = 1);

// A borderless button with a title colour.
ui::Widget plainButton(const std::string& title, ui::Action onPress, ui::Color titleColor);

}  // namespace zanfo::app

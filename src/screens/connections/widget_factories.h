#pragma once

#include <string>

#include "shell_state/palette.h"
#include "ui/widget.h"

// The shared styles of every screen's labels, cards and buttons. Each factory makes one new
// widget, styled from the palette and fonts of the module state as they are at the call, and
// places it nowhere: the caller adds it and sets any size, alignment or hugging it needs.

namespace zanfo::connections {

// A palette role or literal colour with the alpha a widget passes.
ui::Color colorOf(const shell_state::Rgb& rgb, double alpha = 1);

// Text widgets, styled in the order size, family, weight, colour (the order decides the font).
// A bold heading ends in the system font at weight 0.5; every other text in its family.
ui::Widget headingText(const std::string& text, double size, bool bold = false);
ui::Widget dimText(const std::string& text, double size);
ui::Widget mutedText(const std::string& text, double size);
ui::Widget monoText(const std::string& text, double size);
ui::Widget dimMonoText(const std::string& text, double size);

// An empty vertical stack on the surface colour, radius 10, insets 14, 16, 14, 16.
ui::Widget card(double spacing);

// The bordered accent button, and the borderless muted and danger buttons.
ui::Widget accentButton(const std::string& label, ui::Action onPress);
ui::Widget mutedButton(const std::string& label, ui::Action onPress);
ui::Widget dangerButton(const std::string& label, ui::Action onPress);

}  // namespace zanfo::connections

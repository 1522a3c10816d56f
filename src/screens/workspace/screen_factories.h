#pragma once

#include <string>

#include "ui/widget.h"

namespace zanfo::workspace {

// The shared text, card and button styles of the screens. Each reads the palette and the fonts
// of the module state when it is called and answers a new, unplaced widget.
ui::Widget headingText(const std::string& text, double size, bool bold = false);
ui::Widget dimText(const std::string& text, double size);
ui::Widget mutedText(const std::string& text, double size);
ui::Widget monoText(const std::string& text, double size);
ui::Widget dimMonoText(const std::string& text, double size);

// A vertical stack in the surface colour with corner radius 10 and insets 14, 16, 14, 16.
ui::Widget card(double spacing);

ui::Widget accentButton(const std::string& label, ui::Action onPress);
ui::Widget mutedButton(const std::string& label, ui::Action onPress);
ui::Widget dangerButton(const std::string& label, ui::Action onPress);

}  // namespace zanfo::workspace

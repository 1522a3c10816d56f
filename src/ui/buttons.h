#pragma once

#include <string>

#include "ui/widget.h"

namespace zanfo::ui {

// A new push button titled `title` with the bordered look. Each press calls `onPress` on the
// main thread; a failure of the action ends that press and writes one line to standard error.
// A click, or Space while it holds the keyboard focus, presses it.
Widget button(const std::string& title, Action onPress);

// Switches a button between the bordered push-button look and the borderless one. A
// borderless button is as wide as its title and its insets (a little room when it has none).
void setBorderless(const Widget& button, bool borderless = true);

// The title colour; the same as setTextColor.
void setTitleColor(const Widget& button, Color color);

// The colour in which every button shows that it holds the keyboard focus, whatever gave it the
// focus: a ring inside the button's edge, over a light tint behind a borderless title. A button
// with a background of its own rings in its title colour, which stands out on that background.
// Set once, with the theme; until then the style's highlight colour.
void setFocusColor(Color color);

}  // namespace zanfo::ui

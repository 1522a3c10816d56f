#pragma once

#include <string>

#include "ui/widget.h"

namespace zanfo::ui {

// A new push button titled `title` with the bordered look. Each press calls `onPress` on the
// main thread; a failure of the action ends that press and writes one line to standard error.
Widget button(const std::string& title, Action onPress);

// Switches a button between the bordered push-button look and the borderless one. A
// borderless button is as wide as its title and its insets (a little room when it has none).
void setBorderless(const Widget& button, bool borderless = true);

// The title colour; the same as setTextColor.
void setTitleColor(const Widget& button, Color color);

}  // namespace zanfo::ui

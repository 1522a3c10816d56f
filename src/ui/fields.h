#pragma once

#include <string>

#include "ui/widget.h"

namespace zanfo::ui {

// A new single-line text field with a placeholder. `onEdit` gets the field's whole text after
// every edit by the user; setting the text from the program (setText) does not call it. A
// failure of the action ends that call and writes one line to standard error. A field takes a
// text of any length.
Widget textField(const std::string& placeholder, TextAction onEdit);

// A field in password mode hides what is typed.
void setPasswordMode(const Widget& field, bool hidden = true);

void setPlaceholder(const Widget& field, const std::string& placeholder);
// Gives the widget the keyboard focus of its window, so that typing goes to it next.
void focusKeyboard(const Widget& widget);

}  // namespace zanfo::ui

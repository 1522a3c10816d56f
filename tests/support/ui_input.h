#pragma once

#include <string>

#include "ui/widget.h"

namespace zanfo::test_support {

// Presses a button as a user would (mouse press and release inside it).
void pressButton(const ui::Widget& button);

// Replaces a field's text as a user typing would, so the field's action runs once per edit.
void typeInto(const ui::Widget& field, const std::string& text);

// Deletes the widgets that cleared containers left for the event loop to delete.
void deleteDroppedWidgets();

}  // namespace zanfo::test_support

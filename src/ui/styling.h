#pragma once

#include "ui/widget.h"

namespace zanfo::ui {

// Fills the widget's background with a colour; replaces an earlier colour or gradient.
void setBackgroundColor(const Widget& widget, Color color);

// Fills the widget's background with a two-colour gradient; `direction` 1 runs from `from` at
// the left edge to `to` at the right edge, 0 from the top edge to the bottom edge.
void setBackgroundGradient(const Widget& widget, Color from, Color to, int direction);

// Rounds the widget's background corners.
void setCornerRadius(const Widget& widget, double radius);

// Pads the widget's content: a stack's children, a text's or a button's own content.
// Scroll views ignore insets.
void setInsets(const Widget& widget, Insets insets);

}  // namespace zanfo::ui

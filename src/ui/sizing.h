#pragma once

#include "ui/widget.h"

namespace zanfo::ui {

// A fixed width or height in points.
void setWidth(const Widget& widget, double width);
void setHeight(const Widget& widget, double height);
// The least height in points that a widget allowed to grow keeps when room is short.
void setMinimumHeight(const Widget& widget, double height);

// Makes the widget span its parent's width or height. Asked after the widget has been added
// to its parent; a widget without a parent is left as it is. A scroll view's content always
// spans the view's width.
void matchParentWidth(const Widget& widget);
void matchParentHeight(const Widget& widget);

// Content-hugging priority along the widget's stack: 750 keeps the widget at its own size,
// below 250 (the screens use 1) lets it take the room that is left.
void setHugging(const Widget& widget, int priority);

// A hidden widget takes no room in its stack; shown again, it comes back at its place.
void setHidden(const Widget& widget, bool hidden);
bool isHidden(const Widget& widget);

}  // namespace zanfo::ui

#pragma once

#include "ui/widget.h"

namespace zanfo::ui {

// Where the scroll view around a widget stands, to bring it back there after what it shows
// was hidden for a while: its content grew shorter meanwhile, and the view's place with it.
struct ScrollPlace {
  Widget view;  // null when no scroll view is around the widget
  int offset = 0;
};

ScrollPlace scrollPlaceAround(const Widget& widget);

// Brings the view back to the place, once pending layouts are done; as near as the content's
// length allows.
void returnTo(const ScrollPlace& place);

// Scrolls each scroll view around the widget as little as brings it whole into view, once
// pending layouts are done; a view that shows it whole already does not move.
void scrollToShow(const Widget& widget);

}  // namespace zanfo::ui

/*
 * Remembers how far a scroll view is scrolled down and puts it back later, or scrolls a widget
 * into view; both moves settle the layouts first, because the scroll bar's range follows the
 * content's laid-out length.
 */
#include "ui/scroll_place.h"

#include <QScrollArea>
#include <QScrollBar>

#include "ui/in_view.h"

namespace zanfo::ui {

ScrollPlace scrollPlaceAround(const Widget& widget) {
  if (!widget) return {};
  const std::vector<QScrollArea*> views = detail::scrollViewsAround(*widget);
  if (views.empty()) return {};
  return {Widget(views.front()), views.front()->verticalScrollBar()->value()};
}

void returnTo(const ScrollPlace& place) {
  auto* scroll = qobject_cast<QScrollArea*>(place.view.data());
  if (scroll == nullptr) return;
  detail::settleLayouts();
  // The scroll bar holds the value within its range: an offset of 900 with a maximum of 600 ends
  // at 600.
  scroll->verticalScrollBar()->setValue(place.offset);
}

void scrollToShow(const Widget& widget) {
  if (!widget) return;
  detail::settleLayouts();
  detail::scrollIntoView(*widget);
}

}  // namespace zanfo::ui

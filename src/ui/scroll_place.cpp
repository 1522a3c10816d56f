#include "ui/scroll_place.h"

#include <QScrollArea>
#include <QScrollBar>

#include "ui/in_view.h"

namespace zanfo::ui {

ScrollPlace scrollPlaceAround(const Widget& widget) {
  if (!widget) return {};
  for (QWidget* outer = widget->parentWidget(); outer != nullptr && !outer->isWindow();
       outer = outer->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(outer);
        scroll != nullptr && scroll->widget() != nullptr &&
        (scroll->widget() == widget || scroll->widget()->isAncestorOf(widget))) {
      return {Widget(scroll), scroll->verticalScrollBar()->value()};
    }
  }
  return {};
}

void returnTo(const ScrollPlace& place) {
  auto* scroll = qobject_cast<QScrollArea*>(place.view.data());
  if (scroll == nullptr) return;
  detail::settleLayouts();
  scroll->verticalScrollBar()->setValue(place.offset);
}

void scrollToShow(const Widget& widget) {
  if (!widget) return;
  detail::settleLayouts();
  detail::scrollIntoView(*widget);
}

}  // namespace zanfo::ui

#include "ui/in_view.h"

#include <QCoreApplication>
#include <QScrollArea>

namespace zanfo::ui::detail {

void settleLayouts() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool showsWhole(const QWidget& widget) {
  if (!widget.isVisible()) return false;
  QRect area = widget.rect();
  const QWidget* inner = &widget;
  for (const QWidget* outer = widget.parentWidget(); outer != nullptr && !inner->isWindow();
       outer = outer->parentWidget()) {
    area.translate(inner->pos());
    if (!outer->rect().contains(area)) return false;
    inner = outer;
  }
  return true;
}

std::vector<QScrollArea*> scrollViewsAround(const QWidget& widget) {
  std::vector<QScrollArea*> views;
  for (QWidget* outer = widget.parentWidget(); outer != nullptr && !outer->isWindow();
       outer = outer->parentWidget()) {
    auto* scroll = qobject_cast<QScrollArea*>(outer);
    const QWidget* content = scroll != nullptr ? scroll->widget() : nullptr;
    if (content != nullptr && (content == &widget || content->isAncestorOf(&widget))) {
      views.push_back(scroll);
    }
  }
  return views;
}

void scrollIntoView(QWidget& widget) {
  // Innermost first: an outer view then shows the place the inner one scrolled to.
  for (QScrollArea* scroll : scrollViewsAround(widget))
    scroll->ensureWidgetVisible(&widget, 0, 0);
}

}  // namespace zanfo::ui::detail

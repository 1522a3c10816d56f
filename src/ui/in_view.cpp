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

void scrollIntoView(QWidget& widget) {
  // Innermost first: an outer view then shows the place the inner one scrolled to.
  for (QWidget* outer = widget.parentWidget(); outer != nullptr && !outer->isWindow();
       outer = outer->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(outer); scroll != nullptr &&
                                                          scroll->widget() != nullptr &&
                                                          scroll->widget()->isAncestorOf(&widget)) {
      scroll->ensureWidgetVisible(&widget, 0, 0);
    }
  }
}

}  // namespace zanfo::ui::detail

#include "ui/focus_handover.h"

#include <QApplication>

namespace zanfo::ui {
namespace {

QWidget* nearestAncestorTakingFocus(const QWidget& widget) {
  for (QWidget* outer = widget.parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
    if (outer->focusPolicy() != Qt::NoFocus && outer->isVisible() && outer->isEnabled()) {
      return outer;
    }
    if (outer->isWindow()) break;
  }
  return nullptr;
}

}  // namespace

void moveFocusOutOf(const Widget& leaving) {
  if (!leaving) return;
  const QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || (focused != leaving && !leaving->isAncestorOf(focused))) return;
  if (QWidget* outer = nearestAncestorTakingFocus(*leaving)) outer->setFocus(Qt::OtherFocusReason);
}

}  // namespace zanfo::ui

#include "ui/focus_handover.h"

#include <QApplication>

#include "ui/in_view.h"
#include "ui/tab_order.h"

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

void dropFocusFrom(const Widget& leaving) {
  if (!leaving) return;
  // The window's focus, which an inactive window keeps too.
  QWidget* focused = leaving->window()->focusWidget();
  if (focused != nullptr && (focused == leaving || leaving->isAncestorOf(focused))) {
    focused->clearFocus();
  }
}

bool holdsFocus(const Widget& widget) {
  const QWidget* focused = QApplication::focusWidget();
  return widget && focused != nullptr && (focused == widget || widget->isAncestorOf(focused));
}

bool focusFirstInView(const std::vector<Widget>& candidates) {
  detail::settleLayouts();
  for (const Widget& candidate : candidates) {
    if (candidate && detail::isTabStop(*candidate) && detail::showsWhole(*candidate)) {
      candidate->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return false;
}

bool focusFirstStopInView(const Widget& container) {
  if (!container) return false;
  detail::settleLayouts();
  for (QWidget* widget : detail::widgetsAsRead(*container)) {
    if (detail::isTabStop(*widget) && detail::showsWhole(*widget)) {
      widget->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  return false;
}

}  // namespace zanfo::ui

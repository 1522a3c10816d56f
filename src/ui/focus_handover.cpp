/*
 * Moves the keyboard focus out of widgets about to be hidden or dropped, and finds a widget in
 * sight to take it. The functions that move it out act only when holdsFocus says that it lies
 * inside. The two searches settle pending layouts first, since places read earlier may be out of
 * date, and stop at the first match.
 */
#include "ui/focus_handover.h"

#include <QApplication>
#include <algorithm>

#include "ui/in_view.h"
#include "ui/tab_order.h"

namespace zanfo::ui {
namespace {

QWidget* nearestAncestorTakingFocus(const QWidget& widget) {
  for (QWidget* outer = widget.parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
    if (outer->focusPolicy() != Qt::NoFocus && outer->isVisible() && outer->isEnabled()) {
      return outer;
    }
    // Tested after the window itself had its turn; going on would reach a dialog's parent, which
    // is in another window.
    if (outer->isWindow()) break;
  }
  return nullptr;
}

}  // namespace

void moveFocusOutOf(const Widget& leaving) {
  if (!holdsFocus(leaving)) return;
  if (QWidget* outer = nearestAncestorTakingFocus(*leaving)) outer->setFocus(Qt::OtherFocusReason);
}

void dropFocusFrom(const Widget& leaving) {
  // holdsFocus has shown that the window has a focus widget, so nothing in this chain is null.
  if (holdsFocus(leaving)) leaving->window()->focusWidget()->clearFocus();
}

void returnFocusTo(const Widget& asker, const std::vector<Widget>& leaving) {
  if (std::none_of(leaving.begin(), leaving.end(), holdsFocus)) return;
  if (focusFirstInView({asker})) return;
  for (const Widget& widget : leaving)
    moveFocusOutOf(widget);
}

bool holdsFocus(const Widget& widget) {
  if (!widget) return false;
  const QWidget* focused = widget->window()->focusWidget();
  // isAncestorOf is false for the widget itself, hence the separate comparison.
  return focused != nullptr && (focused == widget || widget->isAncestorOf(focused));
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

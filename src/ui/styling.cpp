/*
 * Writes a widget's background, corner radius and padding into its style record and applies the
 * record at once. Insets depend on the kind of widget: a stack hands them to its layout, a scroll
 * view ignores them, and other widgets keep them as padding in the record.
 */
#include "ui/styling.h"

#include <QAbstractScrollArea>
#include <algorithm>
#include <cmath>

#include "ui/stack_widget.h"
#include "ui/style_state.h"

namespace zanfo::ui {
namespace {

QColor toQColor(Color color) {
  return detail::toQColor(color.red, color.green, color.blue, color.alpha);
}

int toPoints(double value) {
  // Rounds to whole points, with negative and non-finite values becoming 0: 7.6 gives 8, -2 gives
  // 0.
  return std::isfinite(value) ? std::max(0, static_cast<int>(std::lround(value))) : 0;
}

}  // namespace

void setBackgroundColor(const Widget& widget, Color color) {
  if (!widget) return;
  detail::styleOf(widget).background = toQColor(color);
  detail::applyStyle(widget);
}

void setBackgroundGradient(const Widget& widget, Color from, Color to, int direction) {
  if (!widget) return;
  // The record holds one background, so this replaces a plain colour as well. Any direction other
  // than 1 runs from top to bottom.
  detail::styleOf(widget).background =
      detail::Gradient{toQColor(from), toQColor(to), direction == 1};
  detail::applyStyle(widget);
}

void setCornerRadius(const Widget& widget, double radius) {
  if (!widget) return;
  detail::styleOf(widget).cornerRadius = toPoints(radius);
  detail::applyStyle(widget);
}

void setInsets(const Widget& widget, Insets insets) {
  if (!widget || qobject_cast<QAbstractScrollArea*>(widget.data()) != nullptr) return;
  const int top = toPoints(insets.top);
  const int left = toPoints(insets.left);
  const int bottom = toPoints(insets.bottom);
  const int right = toPoints(insets.right);
  if (auto* stack = qobject_cast<detail::StackWidget*>(widget.data())) {
    stack->setInsets(top, left, bottom, right);
    return;
  }
  // QMargins takes left first, unlike the stack's setInsets, which starts with top.
  detail::styleOf(widget).padding = QMargins(left, top, right, bottom);
  detail::applyStyle(widget);
}

}  // namespace zanfo::ui

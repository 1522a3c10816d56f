/*
 * Sets how much room a widget takes: fixed sizes, a least height, spanning its parent, hugging,
 * and being hidden. Sizes go straight to the widget, while parent matching and hugging are kept as
 * dynamic properties that the stack around the widget reads when it places it. After changing such
 * a property, the code therefore has the stack work out the placement again.
 */
#include "ui/sizing.h"

#include <algorithm>
#include <cmath>

#include "ui/placement.h"
#include "ui/stack_widget.h"
#include "ui/unplaced.h"

namespace zanfo::ui {
namespace {

int toPoints(double value) {
  if (!std::isfinite(value)) return 0;
  // Halves round away from zero and negative sizes become 0: 12.5 gives 13, -3 gives 0.
  return std::clamp(static_cast<int>(std::lround(value)), 0, QWIDGETSIZE_MAX);
}

bool hasRealParent(const QWidget* widget) {
  // The holder of unplaced widgets is a parent to Qt only, so there is nothing there to span.
  return widget->parentWidget() != nullptr && widget->parentWidget() != detail::unplacedHolder();
}

void placementChanged(QWidget* widget) {
  if (detail::StackWidget* stack = detail::stackOf(widget)) stack->childPlacementChanged(widget);
}

void matchParent(const Widget& widget, const char* property, Qt::Orientation orientation) {
  if (!widget || !hasRealParent(widget)) return;
  widget->setProperty(property, true);
  QSizePolicy policy = widget->sizePolicy();
  const auto grown = [](QSizePolicy::Policy p) {
    // Fixed and Maximum forbid growth past the size hint, which would keep the widget from
    // spanning; other policies already allow it and stay.
    return p == QSizePolicy::Fixed || p == QSizePolicy::Maximum ? QSizePolicy::Preferred : p;
  };
  if (orientation == Qt::Horizontal) {
    policy.setHorizontalPolicy(grown(policy.horizontalPolicy()));
  } else {
    policy.setVerticalPolicy(grown(policy.verticalPolicy()));
  }
  widget->setSizePolicy(policy);
  // Comes last, since the stack reads both the property and the size policy set above.
  placementChanged(widget);
}

}  // namespace

void setWidth(const Widget& widget, double width) {
  if (widget) widget->setFixedWidth(toPoints(width));
}

void setHeight(const Widget& widget, double height) {
  if (widget) widget->setFixedHeight(toPoints(height));
}

void setMinimumHeight(const Widget& widget, double height) {
  if (widget) widget->setMinimumHeight(toPoints(height));
}

void matchParentWidth(const Widget& widget) {
  matchParent(widget, detail::kMatchWidthProperty, Qt::Horizontal);
}

void matchParentHeight(const Widget& widget) {
  matchParent(widget, detail::kMatchHeightProperty, Qt::Vertical);
}

void setHugging(const Widget& widget, int priority) {
  if (!widget) return;
  widget->setProperty(detail::kHuggingProperty, priority);
  placementChanged(widget);
}

void setHidden(const Widget& widget, bool hidden) {
  if (widget) widget->setHidden(hidden);
}

bool isHidden(const Widget& widget) {
  // A null widget counts as hidden.
  return !widget || widget->isHidden();
}

}  // namespace zanfo::ui

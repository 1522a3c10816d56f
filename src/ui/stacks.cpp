/*
 * Makes stacks and fills, empties and lists containers, which are either stacks or scroll views;
 * any other widget is left alone, and its list of children is empty. Stacks keep their own list of
 * items and do the work themselves, while a scroll view's single content is handled here. Content
 * that is dropped is hidden and given to the holder of unplaced widgets, then deleted through the
 * event loop.
 */
#include "ui/stacks.h"

#include <QScrollArea>
#include <cmath>

#include "ui/focus_handover.h"
#include "ui/stack_widget.h"
#include "ui/unplaced.h"

namespace zanfo::ui {
namespace {

using detail::StackWidget;

Widget makeStack(Qt::Orientation orientation, double spacing) {
  // A spacing that is not finite becomes 0; a negative one passes through here, and the
  // StackWidget constructor raises it to 0.
  const int points = std::isfinite(spacing) ? static_cast<int>(std::lround(spacing)) : 0;
  return detail::adoptUnplaced(new StackWidget(orientation, points));
}

}  // namespace

Widget verticalStack(double spacing) {
  return makeStack(Qt::Vertical, spacing);
}

Widget horizontalStack(double spacing) {
  return makeStack(Qt::Horizontal, spacing);
}

void addChild(const Widget& container, const Widget& child) {
  if (!container || !child) return;
  if (auto* stack = qobject_cast<StackWidget*>(container.data())) {
    stack->append(child);
  } else if (auto* scroll = qobject_cast<QScrollArea*>(container.data())) {
    // Placing a widget inside itself or inside something it holds would make a loop in the parent
    // tree.
    if (child == scroll || child->isAncestorOf(scroll)) return;
    // The old stack must drop the child from its list while it is still the child's parent,
    // because stackOf finds the stack through that parent.
    if (auto* previous = detail::stackOf(child)) previous->take(child);
    // setWidget would delete the old content at once, under a running action of its own.
    if (QWidget* old = scroll->takeWidget(); old != nullptr && old != child) {
      old->hide();
      old->setParent(detail::unplacedHolder());
      old->deleteLater();
    }
    scroll->setWidget(child);
    // QScrollArea paints its content with the window colour; let the scroll view's own
    // background show through instead.
    child->setAutoFillBackground(false);
    child->show();
  }
}

void removeAllChildren(const Widget& container) {
  if (!container) return;
  if (auto* stack = qobject_cast<StackWidget*>(container.data())) {
    stack->clear();
  } else if (auto* scroll = qobject_cast<QScrollArea*>(container.data())) {
    // The focus moves while the content still sits in the scroll view, so that the view and what
    // holds it are still among the ancestors that can take it.
    moveFocusOutOf(scroll->widget());
    if (QWidget* content = scroll->takeWidget()) {
      content->hide();
      content->setParent(detail::unplacedHolder());
      content->deleteLater();
    }
  }
}

std::vector<Widget> childrenOf(const Widget& container) {
  std::vector<Widget> result;
  if (!container) return result;
  if (auto* stack = qobject_cast<StackWidget*>(container.data())) {
    for (QWidget* child : stack->items())
      result.emplace_back(child);
  } else if (auto* scroll = qobject_cast<QScrollArea*>(container.data())) {
    if (scroll->widget() != nullptr) result.emplace_back(scroll->widget());
  }
  return result;
}

void setStackAlignment(const Widget& stack, int nsLayoutAttribute) {
  if (auto* s = qobject_cast<StackWidget*>(stack.data())) s->setCrossAlignment(nsLayoutAttribute);
}

void setStackDistribution(const Widget& stack, int nsStackViewDistribution) {
  if (auto* s = qobject_cast<StackWidget*>(stack.data()))
    s->setDistribution(nsStackViewDistribution);
}

}  // namespace zanfo::ui

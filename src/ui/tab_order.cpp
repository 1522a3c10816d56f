#include "ui/tab_order.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <algorithm>

#include "ui/in_view.h"
#include "ui/stack_widget.h"

namespace zanfo::ui::detail {
namespace {

// A widget's children in the order a reader meets them: a stack's items, then what lies over
// the stack; any other widget's children in the order they were made.
std::vector<QWidget*> childrenAsRead(QWidget& widget) {
  std::vector<QWidget*> children;
  const auto* stack = qobject_cast<StackWidget*>(&widget);
  if (stack != nullptr) children = stack->items();
  for (QObject* object : widget.children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child == nullptr || child->isWindow()) continue;
    if (stack != nullptr && std::find(children.begin(), children.end(), child) != children.end()) {
      continue;
    }
    children.push_back(child);
  }
  return children;
}

// Whether the widget is read after an anchor that `root` holds, rather than at its own place.
bool readElsewhere(const QWidget& widget, const QWidget& root) {
  const ReadingLink* link = findReadingLink(widget);
  return link != nullptr && link->anchor && root.isAncestorOf(link->anchor);
}

void collect(QWidget& widget, const QWidget& root, std::vector<QWidget*>& order);

void visit(QWidget& widget, const QWidget& root, std::vector<QWidget*>& order) {
  order.push_back(&widget);
  collect(widget, root, order);
  const ReadingLink* link = findReadingLink(widget);
  if (link == nullptr) return;
  for (const QPointer<QWidget>& follower : link->followers) {
    const ReadingLink* back = follower ? findReadingLink(*follower) : nullptr;
    if (back != nullptr && back->anchor == &widget) visit(*follower, root, order);
  }
}

void collect(QWidget& widget, const QWidget& root, std::vector<QWidget*>& order) {
  for (QWidget* child : childrenAsRead(widget)) {
    if (!readElsewhere(*child, root)) visit(*child, root, order);
  }
}

// The first (or last) stop inside `container` that shows whole.
QWidget* stopInView(const std::vector<QWidget*>& order, const QWidget& container, bool first) {
  QWidget* found = nullptr;
  for (QWidget* widget : order) {
    if (!container.isAncestorOf(widget) || !isTabStop(*widget) || !showsWhole(*widget)) continue;
    if (first) return widget;
    found = widget;
  }
  return found;
}

// The stop after (or before) `from` in reading order, round from one end to the other.
QWidget* neighbourStop(const std::vector<QWidget*>& order, const QWidget* from, bool forward) {
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  if (count == 0) return nullptr;
  const auto found = std::find(order.begin(), order.end(), from);
  // From no known place, forward starts at the first widget and backward at the last.
  std::ptrdiff_t at = found != order.end() ? found - order.begin() : (forward ? -1 : count);
  for (std::ptrdiff_t step = 1; step <= count; ++step) {
    const std::ptrdiff_t index = ((forward ? at + step : at - step) % count + count) % count;
    if (isTabStop(*order[static_cast<std::size_t>(index)])) {
      return order[static_cast<std::size_t>(index)];
    }
  }
  return nullptr;
}

}  // namespace

ReadingLink& readingLinkFor(QWidget& widget) {
  if (auto* existing = widget.findChild<ReadingLink*>(QString(), Qt::FindDirectChildrenOnly)) {
    return *existing;
  }
  return *new ReadingLink(&widget);  // owned by the widget through Qt's parent tree
}

const ReadingLink* findReadingLink(const QWidget& widget) {
  return widget.findChild<ReadingLink*>(QString(), Qt::FindDirectChildrenOnly);
}

std::vector<QWidget*> widgetsAsRead(QWidget& root) {
  std::vector<QWidget*> order;
  collect(root, root, order);
  return order;
}

bool isTabStop(const QWidget& widget) {
  return !widget.isWindow() && widget.isVisible() && widget.isEnabled() &&
         (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool moveFocusAsRead(QWidget& window, bool forward) {
  settleLayouts();
  const std::vector<QWidget*> order = widgetsAsRead(window);
  QWidget* from = window.focusWidget();
  QWidget* target = nullptr;
  // A scroll view holds the focus after a click on its background or a rebuild of what it
  // shows: the reader is at what it shows, not at its start.
  if (from != nullptr && qobject_cast<QAbstractScrollArea*>(from) != nullptr) {
    target = stopInView(order, *from, forward);
  }
  if (target == nullptr) target = neighbourStop(order, from, forward);
  if (target == nullptr) return false;
  target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  scrollIntoView(*target);
  return true;
}

}  // namespace zanfo::ui::detail

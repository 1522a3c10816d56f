#include "ui/tab_order.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <algorithm>

#include "ui/in_view.h"
#include "ui/reading_order.h"
#include "ui/stack_widget.h"

namespace zanfo::ui::detail {
namespace {

// A widget's children in the order a reader meets them: a stack's items, then what lies over
// the stack; any other widget's children in the order they were made.
std::vector<QWidget*> childrenAsRead(QWidget& widget) {
  std::vector<QWidget*> children;
  if (const auto* items = dynamic_cast<const ItemsBuiltOnDemand*>(&widget)) {
    for (const auto& [index, item] : items->builtItems())
      children.push_back(item);
    return children;
  }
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

// Whether a Tab stop lies in the widget or is the widget.
bool holdsTabStop(QWidget& widget) {
  if (isTabStop(widget)) return true;
  const QList<QWidget*> inside = widget.findChildren<QWidget*>();
  return std::any_of(inside.begin(), inside.end(),
                     [](const QWidget* child) { return isTabStop(*child); });
}

// The index of the built item that is `widget` or holds it, or -1.
std::int64_t itemIndexHolding(const std::vector<std::pair<std::int64_t, QWidget*>>& built,
                              const QWidget* widget) {
  if (widget == nullptr) return -1;
  for (const auto& [index, item] : built) {
    if (item == widget || item->isAncestorOf(widget)) return index;
  }
  return -1;
}

// How many steps it takes from `from` to `to` in the order of `count` widgets, round from one
// end to the other; -1 and `count` stand before the first and after the last. A step to the
// same place goes round once.
std::ptrdiff_t stepsBetween(std::ptrdiff_t from, std::ptrdiff_t to, bool forward,
                            std::ptrdiff_t count) {
  const std::ptrdiff_t round = count + 1;
  const std::ptrdiff_t steps = ((forward ? to - from : from - to) % round + round) % round;
  return steps == 0 ? round : steps;
}

std::ptrdiff_t placeIn(const std::vector<QWidget*>& order, const QWidget* widget, bool forward) {
  const auto found = std::find(order.begin(), order.end(), widget);
  if (found != order.end()) return found - order.begin();
  return forward ? -1 : static_cast<std::ptrdiff_t>(order.size());
}

// Builds, in each list of items built on demand that the step from `from` to `target` passes,
// the items it passes that are not built yet, up to the first that holds a Tab stop: the step
// then goes there. Answers whether it built any.
bool buildPassedItems(const std::vector<QWidget*>& order, const QWidget* from,
                      const QWidget* target, bool forward) {
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  const std::ptrdiff_t fromPlace = placeIn(order, from, forward);
  const std::ptrdiff_t targetPlace = placeIn(order, target, forward);
  const std::ptrdiff_t stepLength = stepsBetween(fromPlace, targetPlace, forward, count);
  bool builtAny = false;
  for (std::ptrdiff_t place = 0; place < count; ++place) {
    auto* items = dynamic_cast<ItemsBuiltOnDemand*>(order[static_cast<std::size_t>(place)]);
    if (items == nullptr || !order[static_cast<std::size_t>(place)]->isVisible()) continue;
    const std::vector<std::pair<std::int64_t, QWidget*>> built = items->builtItems();
    const std::int64_t fromItem = itemIndexHolding(built, from);
    const std::int64_t targetItem = itemIndexHolding(built, target);
    const bool passed = fromItem >= 0 || targetItem >= 0 ||
                        stepsBetween(fromPlace, place, forward, count) < stepLength;
    if (!passed) continue;
    // A step inside one item passes no other.
    const bool targetAhead = forward ? targetPlace > fromPlace : targetPlace < fromPlace;
    if (fromItem >= 0 && targetItem == fromItem && targetAhead) continue;

    const std::int64_t itemCount = items->itemCount();
    const std::int64_t step = forward ? 1 : -1;
    const std::int64_t first = fromItem >= 0 ? fromItem + step : (forward ? 0 : itemCount - 1);
    const bool targetFurther =
        targetItem >= 0 && (forward ? targetItem >= first : targetItem <= first);
    const std::int64_t end = targetFurther ? targetItem : (forward ? itemCount : -1);
    for (std::int64_t index = first; index != end; index += step) {
      const auto found = std::lower_bound(built.begin(), built.end(), index,
                                          [](const std::pair<std::int64_t, QWidget*>& item,
                                             std::int64_t i) { return item.first < i; });
      QWidget* item = found != built.end() && found->first == index ? found->second : nullptr;
      if (item == nullptr) {
        item = items->buildItemForFocus(index);
        builtAny = builtAny || item != nullptr;
      }
      if (item != nullptr && holdsTabStop(*item)) break;
    }
  }
  return builtAny;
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
  if (target == nullptr) {
    target = neighbourStop(order, from, forward);
    // Items a list has not built yet stand between: the step goes to the first of them that
    // holds a stop, built now.
    if (buildPassedItems(order, from, target, forward)) {
      target = neighbourStop(widgetsAsRead(window), from, forward);
    }
  }
  if (target == nullptr) return false;
  // The focus first: a list keeps the item that holds it while the view moves to it.
  target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  settleLayouts();
  scrollIntoView(*target);
  return true;
}

}  // namespace zanfo::ui::detail

#include "ui/in_view.h"

#include <QCoreApplication>
#include <QScrollArea>

namespace zanfo::ui::detail {

namespace {

// How many rounds of layout requests settleLayouts handles: a widget laid out anew asks its
// container again (a button's row, its card, the list, the scroll view's content, ...), and a
// round handles only what was asked before it began.
constexpr int kLayoutRounds = 8;

// Whether the widget's rectangle, in `outer`'s coordinates, stands inside `outer`.
bool standsWholeIn(const QWidget& widget, const QWidget& outer) {
  const QRect area(widget.mapTo(&outer, QPoint(0, 0)), widget.size());
  return outer.rect().contains(area);
}

}  // namespace

void settleLayouts() {
  for (int round = 0; round < kLayoutRounds; ++round)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

bool showsWhole(const QWidget& widget) {
  if (!widget.isVisible()) return false;
  // Judged on the widget where the user sees it: in what each scroll view around it shows, and
  // in its window. The containers between only place it; their own rectangles may be out of
  // date while their layouts settle, and do not say what shows.
  for (const QScrollArea* scroll : scrollViewsAround(widget)) {
    if (!standsWholeIn(widget, *scroll->viewport())) return false;
  }
  return widget.isWindow() || standsWholeIn(widget, *widget.window());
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

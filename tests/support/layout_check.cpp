/*
 * Walks the widgets shown under a root and gathers a line of text for each layout fault.
 * layoutFaults() hands every such widget to five checks; four cast it to the type they judge and
 * pass over others, while checkEdges() takes any widget. The checks read the geometry as it
 * stands, so pending layout has to be settled first, which settleLayout() does. showsAllItsLines()
 * stands apart and measures a label's text afresh.
 */
#include "support/layout_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTextLayout>
#include <cmath>

#include "ui/placement.h"
#include "ui/stack_widget.h"
#include "ui/text_label.h"

namespace zanfo::test_support {
namespace {

using ui::detail::StackWidget;
using ui::detail::TextLabel;

// Appended piece by piece: GCC 12's optimiser misreads `" \"" + text` as overlapping copies.
std::string nameOf(const QWidget& widget) {
  std::string name = widget.metaObject()->className();
  const auto quote = [&name](const QString& text) {
    name.append(" \"").append(text.toStdString()).append("\"");
  };
  if (const auto* label = qobject_cast<const TextLabel*>(&widget)) {
    quote(label->wholeText().left(40));
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    quote(button->text());
  } else if (const auto* stack = qobject_cast<const StackWidget*>(&widget)) {
    name.append(" of");
    // A stack is named by its items, and a stack among them by its own in turn.
    for (const QWidget* child : stack->items())
      name.append(" ").append(nameOf(*child));
  }
  return name;
}

std::string sizeText(QSize size) {
  return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

bool insideScrollView(const QWidget& widget, const QWidget& root) {
  // Starting at the parent means a scroll area does not count as inside itself, so its own edges
  // are still checked. The root is left out as well.
  for (const QWidget* up = widget.parentWidget(); up != nullptr && up != &root;
       up = up->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(up) != nullptr) return true;
  }
  return false;
}

void checkText(const QWidget& widget, std::vector<std::string>& faults) {
  const auto* label = qobject_cast<const TextLabel*>(&widget);
  if (label == nullptr) return;
  const QSize size = label->size();
  switch (label->fit()) {
    case TextLabel::Fit::kWhole:
      if (size.width() < label->sizeHint().width() || size.height() < label->sizeHint().height()) {
        faults.push_back(nameOf(widget) + " squeezed to " + sizeText(size) + " of " +
                         sizeText(label->sizeHint()));
      }
      break;
    case TextLabel::Fit::kWrapped:
      // Asks for the height at the width the label really has, since a narrower label wraps into
      // more lines.
      if (size.height() < label->heightForWidth(size.width())) {
        faults.push_back(nameOf(widget) + " lower than its lines at " + sizeText(size));
      }
      break;
    // Width is not judged here, because an elided text is cut to fit it.
    case TextLabel::Fit::kElided:
      if (size.height() < label->minimumSizeHint().height()) {
        faults.push_back(nameOf(widget) + " lower than a line at " + sizeText(size));
      }
      break;
  }
}

void checkButton(const QWidget& widget, std::vector<std::string>& faults) {
  if (qobject_cast<const QAbstractButton*>(&widget) == nullptr) return;
  const QSize need = widget.minimumSizeHint();
  if (widget.width() < need.width() || widget.height() < need.height()) {
    faults.push_back(nameOf(widget) + " squeezed to " + sizeText(widget.size()) + " of " +
                     sizeText(need));
  }
}

void checkStack(const QWidget& widget, const QWidget& root, std::vector<std::string>& faults) {
  const auto* stack = qobject_cast<const StackWidget*>(&widget);
  if (stack == nullptr) return;
  std::vector<const QWidget*> shown;
  for (const QWidget* child : stack->items()) {
    if (!child->isVisibleTo(&root)) continue;
    // Spacers and empty rows (all their children hidden) show nothing.
    if (ui::detail::kindOf(child) == ui::detail::Kind::kSpacer || child->size().isEmpty()) continue;
    // geometry() is relative to the child's parent, so this comparison relies on the items being
    // direct children of the stack.
    if (!stack->rect().contains(child->geometry())) {
      faults.push_back(nameOf(*child) + " reaches out of its stack at " + sizeText(child->size()) +
                       " in " + sizeText(stack->size()));
    }
    // Comparing only with the children before it reports each pair once. Rectangles that merely
    // touch do not intersect: 50 wide at x 0 and the next at x 50 is no overlap.
    for (const QWidget* other : shown) {
      if (child->geometry().intersects(other->geometry())) {
        faults.push_back(nameOf(*child) + " overlaps " + nameOf(*other));
      }
    }
    shown.push_back(child);
  }
}

void checkEdges(const QWidget& widget, const QWidget& root, std::vector<std::string>& faults) {
  const QRect place = placeIn(widget, root);
  if (insideScrollView(widget, root)) return;
  // QRect's right() is left + width - 1 on both sides: in a root 100 wide, a widget 100 wide at x
  // 0 gives 99 and passes, at x 1 it gives 100 and is a fault.
  if (place.right() > root.rect().right() || place.bottom() > root.rect().bottom()) {
    faults.push_back(nameOf(widget) + " reaches past the window's edge");
  }
}

void checkScroll(const QWidget& widget, std::vector<std::string>& faults) {
  const auto* scroll = qobject_cast<const QAbstractScrollArea*>(&widget);
  // Unlike isVisibleTo(), isVisible() is true only when the window itself is shown, so this fault
  // can appear only then.
  if (scroll != nullptr && scroll->horizontalScrollBar()->isVisible()) {
    faults.push_back(nameOf(widget) + " scrolls sideways");
  }
}

}  // namespace

bool showsAllItsLines(const QWidget& label) {
  const auto* text = qobject_cast<const TextLabel*>(&label);
  if (text == nullptr) return false;
  QTextLayout layout(text->wholeText(), label.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  double height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width decides where the line ends, so it is set before the height is read and the next
    // line is created.
    line.setLineWidth(label.contentsRect().width());
    height += line.height();
  }
  layout.endLayout();
  // The sum is a real number and the widget's height whole, so it is rounded up: 45.6 asks for 46
  // pixels.
  return label.contentsRect().height() >= std::ceil(height);
}

QRect placeIn(const QWidget& widget, const QWidget& root) {
  // mapTo() needs root to be an ancestor of the widget, as it is for those findChildren() returns.
  return QRect(widget.mapTo(&root, QPoint(0, 0)), widget.size());
}

std::vector<std::string> layoutFaults(const QWidget& root) {
  std::vector<std::string> faults;
  for (const QWidget* widget : root.findChildren<QWidget*>()) {
    // Asks whether the widget would show if root did, so it also holds for a root that is not
    // shown yet.
    if (!widget->isVisibleTo(&root)) continue;
    checkText(*widget, faults);
    checkButton(*widget, faults);
    checkStack(*widget, root, faults);
    checkEdges(*widget, root, faults);
    checkScroll(*widget, faults);
  }
  return faults;
}

void settleLayout() {
  // Handling one layout request can post another for a parent or child, so a single pass may not
  // be enough.
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace zanfo::test_support

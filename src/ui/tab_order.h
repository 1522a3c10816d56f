#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace zanfo::ui::detail {

// What readRightAfter ties together, kept as a child object of the anchor and of each follower.
class ReadingLink final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  QPointer<QWidget> anchor;                  // on a follower: the widget it is read after
  std::vector<QPointer<QWidget>> followers;  // on an anchor: what is read right after it
};

// The widget's link, made on first use; and the link if it has one.
ReadingLink& readingLinkFor(QWidget& widget);
const ReadingLink* findReadingLink(const QWidget& widget);

// Every widget under `root`, hidden ones included, in the order a reader meets them (see
// ui/reading_order.h); `root` itself is not among them.
std::vector<QWidget*> widgetsAsRead(QWidget& root);

// Whether Tab may stop at the widget now: shown, enabled, and taking the focus by Tab.
bool isTabStop(const QWidget& widget);

// Moves the keyboard focus of `window` to the next (or, backwards, the previous) Tab stop in
// reading order after the widget that holds it, round from the last to the first. From a
// scroll view that holds the focus itself, it goes to the first (the last) stop inside it that
// shows whole, so that nothing moves; only a stop that does not show whole is scrolled into
// view. Answers false when the window has no stop.
bool moveFocusAsRead(QWidget& window, bool forward);

}  // namespace zanfo::ui::detail

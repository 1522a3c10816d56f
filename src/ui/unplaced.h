#pragma once

#include <QWidget>

namespace zanfo::ui::detail {

// The hidden parent of every widget this layer creates, until the widget is added to a
// container. It keeps widgets that are built but never placed from leaking, and is destroyed
// while QApplication shuts down, when widgets may still be deleted. Needs a QApplication.
QWidget* unplacedHolder();

// Gives a freshly created widget to the holder and answers it.
template <typename W>
W* adoptUnplaced(W* widget) {
  widget->setParent(unplacedHolder());
  return widget;
}

}  // namespace zanfo::ui::detail

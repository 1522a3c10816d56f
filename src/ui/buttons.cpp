#include "ui/buttons.h"

#include <QPushButton>

#include "ui/guarded_action.h"
#include "ui/text.h"
#include "ui/unplaced.h"

namespace zanfo::ui {

Widget button(const std::string& title, Action onPress) {
  auto* widget = detail::adoptUnplaced(new QPushButton());
  setText(widget, title);
  if (onPress) {
    auto action = detail::shareAction(std::move(onPress));
    QObject::connect(widget, &QPushButton::clicked, widget, [action] {
      // The copy keeps the closure alive even if the press clears this button's container.
      const auto running = action;
      detail::runGuarded("button action", *running);
    });
  }
  return widget;
}

void setBorderless(const Widget& button, bool borderless) {
  if (auto* push = qobject_cast<QPushButton*>(button.data())) push->setFlat(borderless);
}

void setTitleColor(const Widget& button, Color color) {
  setTextColor(button, color);
}

}  // namespace zanfo::ui

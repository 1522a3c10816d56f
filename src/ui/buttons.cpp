#include "ui/buttons.h"

#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/focus_ring.h"
#include "ui/guarded_action.h"
#include "ui/style_state.h"
#include "ui/text.h"
#include "ui/unplaced.h"

namespace zanfo::ui {
namespace {

// Room beside a borderless title that has no insets of its own.
constexpr int kBorderlessSideRoom = 4;

// A push button whose borderless form hugs its title, as AppKit's does: the style's minimum
// push-button width would otherwise centre short titles in wide blank buttons, and rows of
// them would start their titles at different places.
class PushButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

  QSize sizeHint() const override {
    const QSize bordered = QPushButton::sizeHint();
    if (!isFlat()) return bordered;
    const detail::StyleState* style = detail::findStyle(this);
    const bool padded = style != nullptr && style->padding.has_value();
    const int sides =
        padded ? style->padding->left() + style->padding->right() : 2 * kBorderlessSideRoom;
    QString title = text();
    title.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return {fontMetrics().horizontalAdvance(title) + sides, bordered.height()};
  }

  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // As QPushButton paints, with the app's focus look in place of the style's: the style marks
  // the focus on bordered buttons only, and on borderless or styled ones not at all.
  void paintEvent(QPaintEvent* /*event*/) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    option.state.setFlag(QStyle::State_HasFocus, false);
    const detail::FocusLook look = focused ? detail::focusLookOf(*this) : detail::FocusLook{};
    if (focused) detail::paintFocusTint(painter, look);
    painter.drawControl(QStyle::CE_PushButton, option);
    if (focused) detail::paintFocusRing(painter, look);
  }
};

}  // namespace

Widget button(const std::string& title, Action onPress) {
  auto* widget = detail::adoptUnplaced(new PushButton());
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
  if (auto* push = qobject_cast<QPushButton*>(button.data())) {
    push->setFlat(borderless);
    push->updateGeometry();
  }
}

void setTitleColor(const Widget& button, Color color) {
  setTextColor(button, color);
}

void setFocusColor(Color color) {
  detail::focusColorSetting() = detail::toQColor(color.red, color.green, color.blue, color.alpha);
}

}  // namespace zanfo::ui

#pragma once

#include <QColor>
#include <QPainter>
#include <QPushButton>
#include <optional>

namespace zanfo::ui::detail {

// The focus colour that setFocusColor set, if any.
std::optional<QColor>& focusColorSetting();

// How a focused button shows its focus: where its ring runs, in what colour, and whether a tint
// lies behind its title.
struct FocusLook {
  QRectF ring;
  double radius = 0;
  QColor color;
  bool tinted = false;
};

FocusLook focusLookOf(const QPushButton& button);

// The tint goes under the button's own drawing, the ring over it.
void paintFocusTint(QPainter& painter, const FocusLook& look);
void paintFocusRing(QPainter& painter, const FocusLook& look);

}  // namespace zanfo::ui::detail

#include "ui/focus_ring.h"

#include <QPalette>
#include <algorithm>
#include <variant>

#include "ui/style_state.h"

namespace zanfo::ui::detail {
namespace {

constexpr double kRingWidth = 2;
constexpr double kTintAlpha = 0.16;
// Bordered buttons round their corners a little, borderless ones hug their title in a pill.
constexpr double kBorderedRadius = 4;
constexpr double kBorderlessRadius = 6;
// On a background of its own the ring stands inside it, clear of its edge.
constexpr double kInsetOnOwnBackground = 3;

}  // namespace

std::optional<QColor>& focusColorSetting() {
  static std::optional<QColor> color;
  return color;
}

FocusLook focusLookOf(const QPushButton& button) {
  const StyleState* style = findStyle(&button);
  const bool ownBackground =
      style != nullptr && !std::holds_alternative<std::monostate>(style->background);

  FocusLook look;
  if (ownBackground) {
    look.color = style->textColor.value_or(button.palette().color(QPalette::ButtonText));
  } else {
    look.color = focusColorSetting().value_or(button.palette().color(QPalette::Highlight));
  }
  // The pen runs centred on the ring, so a ring half its width in stays whole inside the button.
  const double inset = ownBackground ? kInsetOnOwnBackground : kRingWidth / 2;
  look.ring = QRectF(button.rect()).adjusted(inset, inset, -inset, -inset);
  double radius = button.isFlat() ? kBorderlessRadius : kBorderedRadius;
  if (ownBackground && style->cornerRadius) radius = std::max(0.0, *style->cornerRadius - inset);
  look.radius = std::min({radius, look.ring.height() / 2, look.ring.width() / 2});
  look.tinted = button.isFlat() && !ownBackground;
  return look;
}

void paintFocusTint(QPainter& painter, const FocusLook& look) {
  if (!look.tinted) return;
  QColor tint = look.color;
  tint.setAlphaF(static_cast<float>(kTintAlpha));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(tint);
  painter.drawRoundedRect(look.ring, look.radius, look.radius);
  painter.restore();
}

void paintFocusRing(QPainter& painter, const FocusLook& look) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(look.color, kRingWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(look.ring, look.radius, look.radius);
  painter.restore();
}

}  // namespace zanfo::ui::detail

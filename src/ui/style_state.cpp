/*
 * Keeps the look of a widget in one record, a child object of the widget, and turns that record
 * into what Qt draws. Callers change the record through styleOf and then call applyStyle, which
 * applies the whole of it again, so earlier settings survive later ones. Which way it goes depends
 * on the widget: a stack is only asked to repaint, a scroll view gets a palette brush on its
 * viewport, and other widgets get a style sheet if the palette and margins are not enough.
 */
#include "ui/style_state.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace zanfo::ui::detail {
namespace {

QString cssColor(const QColor& color) {
  // HexArgb puts the alpha first, as Qt style sheets expect: opaque red is #ffff0000.
  return color.name(QColor::HexArgb);
}

QString cssBackground(const StyleState& style) {
  if (const auto* color = std::get_if<QColor>(&style.background)) {
    return QStringLiteral("background-color: %1;").arg(cssColor(*color));
  }
  if (const auto* gradient = std::get_if<Gradient>(&style.background)) {
    return QStringLiteral(
               "background: qlineargradient(x1:0, y1:0, x2:%1, y2:%2, stop:0 %3, "
               "stop:1 %4);")
        .arg(gradient->horizontal ? 1 : 0)
        .arg(gradient->horizontal ? 0 : 1)
        .arg(cssColor(gradient->from), cssColor(gradient->to));
  }
  return {};
}

void fillViewport(QAbstractScrollArea& scroll, const StyleState& style) {
  QBrush brush;
  if (const auto* color = std::get_if<QColor>(&style.background)) {
    brush = QBrush(*color);
  } else if (const auto* gradient = std::get_if<Gradient>(&style.background)) {
    QLinearGradient fill(0, 0, gradient->horizontal ? 1 : 0, gradient->horizontal ? 0 : 1);
    // Coordinates from 0 to 1 are measured against the area being filled, so the gradient follows
    // the viewport when it is resized.
    fill.setCoordinateMode(QGradient::ObjectBoundingMode);
    fill.setColorAt(0, gradient->from);
    fill.setColorAt(1, gradient->to);
    brush = QBrush(fill);
  } else {
    // With no background set, the viewport keeps its palette and fill as they are.
    return;
  }
  QWidget* viewport = scroll.viewport();
  QPalette palette = viewport->palette();
  palette.setBrush(QPalette::Window, brush);
  viewport->setPalette(palette);
  viewport->setBackgroundRole(QPalette::Window);
  // Without this the viewport would not paint the brush that the palette now holds for its
  // background role.
  viewport->setAutoFillBackground(true);
}

QString uniqueName() {
  static std::atomic<long long> next{1};
  // The counter is shared by all widgets, so the names run zanfo-w1, zanfo-w2 and so on without
  // repeating.
  return QStringLiteral("zanfo-w%1").arg(next++);
}

}  // namespace

StyleState& styleOf(QWidget* widget) {
  // Only direct children are searched; a deeper search could return the record of a widget inside
  // this one.
  if (auto* existing = widget->findChild<StyleState*>(QString(), Qt::FindDirectChildrenOnly)) {
    return *existing;
  }
  // Owned by the widget through Qt's parent tree.
  return *new StyleState(widget);
}

const StyleState* findStyle(const QWidget* widget) {
  return widget->findChild<StyleState*>(QString(), Qt::FindDirectChildrenOnly);
}

void applyStyle(QWidget* widget) {
  const StyleState& style = styleOf(widget);

  // Text colour goes through the palette: style sheets are costly to set and spread to every
  // child placed later, so they serve only the looks a palette cannot give.
  if (style.textColor) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(role, *style.textColor);
    }
    widget->setPalette(palette);
  }

  // A label pads its text through its contents margins.
  const bool isLabel = qobject_cast<QLabel*>(widget) != nullptr;
  if (style.padding && isLabel) widget->setContentsMargins(*style.padding);

  // Stacks paint their own background (see StackWidget::paintEvent).
  if (widget->inherits("zanfo::ui::detail::StackWidget")) {
    widget->update();
    return;
  }
  // A scroll view's viewport fills itself from its palette; its corners stay square.
  if (auto* scroll = qobject_cast<QAbstractScrollArea*>(widget)) {
    fillViewport(*scroll, style);
    return;
  }
  const bool needsSheet = !std::holds_alternative<std::monostate>(style.background) ||
                          style.cornerRadius.has_value() || (style.padding && !isLabel);
  if (!needsSheet) return;

  // The sheet selects the widget by its object name, which keeps the rules off its children; a
  // name it already has is kept and used.
  if (widget->objectName().isEmpty()) widget->setObjectName(uniqueName());
  QStringList rules;
  rules << cssBackground(style);
  if (style.cornerRadius) {
    rules << QStringLiteral("border-radius: %1px;").arg(std::max(0.0, *style.cornerRadius));
  }
  if (style.padding && !isLabel) {
    const QMargins& p = *style.padding;
    // Style sheets list padding as top, right, bottom, left: margins of top 2, left 8, bottom 4
    // and right 6 give "2px 6px 4px 8px".
    rules << QStringLiteral("padding: %1px %2px %3px %4px;")
                 .arg(p.top())
                 .arg(p.right())
                 .arg(p.bottom())
                 .arg(p.left());
  }
  // Once a sheet applies, the palette colour must be stated in it as well.
  if (style.textColor) {
    rules << QStringLiteral("color: %1;").arg(cssColor(*style.textColor));
  }
  // cssBackground returns an empty string when no background is set, and that entry is dropped
  // before joining.
  rules.removeAll(QString());
  widget->setStyleSheet(
      QStringLiteral("#%1 { %2 }").arg(widget->objectName(), rules.join(QLatin1Char(' '))));
}

QColor toQColor(double red, double green, double blue, double alpha) {
  // NaN is tested first because it compares false with both bounds and would pass through the
  // clamp; 1.5 becomes 1 and -0.2 becomes 0.
  const auto clamp = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); };
  return QColor::fromRgbF(static_cast<float>(clamp(red)), static_cast<float>(clamp(green)),
                          static_cast<float>(clamp(blue)), static_cast<float>(clamp(alpha)));
}

}  // namespace zanfo::ui::detail

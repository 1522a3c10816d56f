#pragma once

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QWidget>
#include <optional>
#include <variant>

namespace zanfo::ui::detail {

struct Gradient {
  QColor from;
  QColor to;
  bool horizontal = true;
};

// The look set on one widget. It lives as a child object of the widget, and the widget's
// palette, painting or style sheet follow it whenever it changes, so later settings add to
// earlier ones instead of replacing them.
class StyleState final : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  std::variant<std::monostate, QColor, Gradient> background;
  std::optional<double> cornerRadius;
  std::optional<QMargins> padding;
  std::optional<QColor> textColor;
  bool hasFont = false;  // whether a font size, family or weight was set
};

// The widget's style record, made on first use.
StyleState& styleOf(QWidget* widget);

// The widget's style record if it has one.
const StyleState* findStyle(const QWidget* widget);

// Applies the widget's record: the text colour through the palette, a stack's background by
// its own painting, anything else through a style sheet that names the widget alone.
void applyStyle(QWidget* widget);

QColor toQColor(double red, double green, double blue, double alpha);

}  // namespace zanfo::ui::detail

/*
 * Keeps a widget's kind on it as an int property; a widget that was given none reads as kOther.
 */
#include "ui/placement.h"

#include <QVariant>

namespace zanfo::ui::detail {

void setKind(QWidget* widget, Kind kind) {
  widget->setProperty(kKindProperty, static_cast<int>(kind));
}

Kind kindOf(const QWidget* widget) {
  bool ok = false;
  const int value = widget->property(kKindProperty).toInt(&ok);
  return ok ? static_cast<Kind>(value) : Kind::kOther;
}

}  // namespace zanfo::ui::detail

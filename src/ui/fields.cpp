#include "ui/fields.h"

#include <QLineEdit>
#include <limits>

#include "ui/guarded_action.h"
#include "ui/placement.h"
#include "ui/unplaced.h"

namespace zanfo::ui {

Widget textField(const std::string& placeholder, TextAction onEdit) {
  auto* field = detail::adoptUnplaced(new QLineEdit());
  detail::setKind(field, detail::Kind::kField);
  // QLineEdit cuts longer texts at 32,767 characters without a word; a pasted filter is kept
  // whole.
  field->setMaxLength(std::numeric_limits<int>::max());
  setPlaceholder(field, placeholder);
  if (onEdit) {
    auto action = detail::shareAction(std::move(onEdit));
    // textEdited, unlike textChanged, is emitted for the user's edits only.
    QObject::connect(field, &QLineEdit::textEdited, field, [action](const QString& text) {
      const auto running = action;
      const std::string value = text.toStdString();
      detail::runGuarded("text field action", [&] { (*running)(value); });
    });
  }
  return field;
}

void setPasswordMode(const Widget& field, bool hidden) {
  if (auto* edit = qobject_cast<QLineEdit*>(field.data())) {
    edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
  }
}

void setPlaceholder(const Widget& field, const std::string& placeholder) {
  if (auto* edit = qobject_cast<QLineEdit*>(field.data())) {
    edit->setPlaceholderText(QString::fromStdString(placeholder));
  }
}

void focusKeyboard(const Widget& widget) {
  if (widget) widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace zanfo::ui

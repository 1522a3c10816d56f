/*
 * Polls every 20 ms for a visible modal message box, records its text and buttons, shows it to
 * look_, then clicks the wanted button or presses the key. A second timer closes whatever modal
 * widget is open after two seconds. Both depend on a running event loop, which a modal dialog's
 * exec() provides.
 */
#include "support/dialog_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace zanfo::test_support {

DialogDriver::DialogDriver(std::string press, Qt::Key key, std::function<void(QWidget&)> look)
    : press_(std::move(press)), key_(key), look_(std::move(look)) {
  QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
  poll_.start(20);
  patience_.setSingleShot(true);
  QObject::connect(&patience_, &QTimer::timeout, [] {
    if (QWidget* open = QApplication::activeModalWidget()) open->close();
  });
  patience_.start(2000);
}

void DialogDriver::answer() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  // Stopped first, since look_ or the click may turn the event loop and the box would be answered
  // twice.
  poll_.stop();
  Seen seen{box->text().toStdString(), {}, {}};
  for (QAbstractButton* button : box->buttons())
    seen.buttons.push_back(button->text().toStdString());
  if (box->defaultButton() != nullptr) {
    seen.defaultButton = box->defaultButton()->text().toStdString();
  }
  seen_ = seen;
  if (look_) look_(*box);
  for (QAbstractButton* button : box->buttons()) {
    if (button->text().toStdString() == press_) {
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    }
  }
  QTest::keyClick(box, key_);
}

}  // namespace zanfo::test_support

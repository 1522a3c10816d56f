#include "support/ui_input.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "eventually.h"
#include "runtime/run_loop.h"
#include "ui/question.h"

namespace zanfo::test_support {

void pressButton(const ui::Widget& button) {
  auto* target = qobject_cast<QAbstractButton*>(button.data());
  if (target == nullptr) return;
  // click() runs the same path as a real press: pressed, released, clicked.
  target->click();
}

void typeInto(const ui::Widget& field, const std::string& text) {
  auto* edit = qobject_cast<QLineEdit*>(field.data());
  if (edit == nullptr) return;
  edit->selectAll();
  if (text.empty()) {
    // Backspace over the selection, as a user empties a field.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &backspace);
    return;
  }
  // An input-method commit is a user edit: it replaces the selection and emits textEdited.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromStdString(text));
  QCoreApplication::sendEvent(edit, &commit);
}

void failOnQuestions() {
  ui::answerQuestionsWith([](const ui::Question& question) {
    ADD_FAILURE() << "unexpected question: " << question.text;
    return false;
  });
}

void deleteDroppedWidgets() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<std::unique_ptr<QEvent>> clickEvents(const ui::Widget& widget) {
  std::vector<std::unique_ptr<QEvent>> events;
  if (!widget) return events;
  const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
  const QPointF global = widget->mapToGlobal(inside);
  events.push_back(std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, inside, global,
                                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  events.push_back(std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, inside, global,
                                                 Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  return events;
}

void postEvents(QObject* receiver, std::vector<std::unique_ptr<QEvent>> events) {
  for (auto& event : events)
    QCoreApplication::postEvent(receiver, event.release());
}

namespace {

// Runs `step` from the completion queue once a wait in place takes it in; a service pass between
// waits hands it on to the next drain.
void runInTheWait(std::function<void()> step) {
  runtime::completions().post([step = std::move(step)]() mutable {
    if (runtime::isWaiting()) {
      step();
    } else {
      runInTheWait(std::move(step));
    }
  });
}

}  // namespace

std::thread inTheWaitOnce(std::function<bool()> ready, std::function<void()> step) {
  return std::thread([ready = std::move(ready), step = std::move(step)]() mutable {
    EXPECT_TRUE(testsupport::comesTrueWithin(std::chrono::minutes(1), ready))
        << "what the step waits for never came";
    runInTheWait(std::move(step));
  });
}

}  // namespace zanfo::test_support

#include "ui/question.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace zanfo::ui {
namespace {

struct QuestionState {
  QuestionAnswerer answerer;
  bool asking = false;
};

QuestionState& questionState() {
  static QuestionState state;
  return state;
}

// The window a question stands over: the active one, else (no window manager made one active
// again after an earlier dialog) the application's shown main window.
QWidget* windowToAskOver() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowType() == Qt::Window) return window;
  }
  return nullptr;
}

// The window the question stood over takes the keys again, at its focus, which the step that
// asked may have moved meanwhile. A window manager makes it active when the dialog goes; without
// one no window would be, and the keys would be lost until a click.
void giveKeysBack(const QPointer<QWidget>& window) {
  if (window && window->isVisible() && QApplication::activeModalWidget() == nullptr) {
    window->activateWindow();
  }
}

bool askInDialog(const Question& question) {
  const QPointer<QWidget> over = windowToAskOver();
  QMessageBox box(over);
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(QApplication::applicationDisplayName());
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(question.text));
  QPushButton* confirmButton =
      box.addButton(QString::fromStdString(question.confirm), QMessageBox::DestructiveRole);
  QPushButton* cancelButton =
      box.addButton(QString::fromStdString(question.cancel), QMessageBox::RejectRole);
  // Nothing is lost by a key pressed out of habit.
  box.setDefaultButton(cancelButton);
  box.setEscapeButton(cancelButton);
  box.exec();
  giveKeysBack(over);
  return box.clickedButton() == confirmButton;
}

}  // namespace

bool confirm(const Question& question) {
  QuestionState& state = questionState();
  if (state.asking) return false;
  // Cleared however the question ends.
  struct Asking {
    bool& flag;
    explicit Asking(bool& f) : flag(f) { flag = true; }
    ~Asking() { flag = false; }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;
  } asking(state.asking);
  return state.answerer ? state.answerer(question) : askInDialog(question);
}

void answerQuestionsWith(QuestionAnswerer answerer) {
  questionState().answerer = std::move(answerer);
}

}  // namespace zanfo::ui

#include "ui/question.h"

#include <QApplication>
#include <QMessageBox>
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

bool askInDialog(const Question& question) {
  QMessageBox box(QApplication::activeWindow());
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

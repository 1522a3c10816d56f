#pragma once

#include <functional>
#include <string>

namespace zanfo::ui {

// A question put to the user before something that cannot be taken back.
struct Question {
  std::string text;     // what is asked, as a sentence
  std::string confirm;  // the button that goes ahead
  std::string cancel;   // the button that leaves everything as it is
};

// Asks `question` in a modal dialog over the active window and answers whether the user pressed
// the confirm button. The cancel button is the default one: Enter, Escape and closing the dialog
// all answer false. A question asked while another one is open answers false at once. When the
// dialog goes, the window it stood over is made active again, with or without a window manager,
// so that the keys go where the step that asked puts them.
bool confirm(const Question& question);

// Tests: an answerer takes every question in place of the dialog; an empty one brings the dialog
// back.
using QuestionAnswerer = std::function<bool(const Question&)>;
void answerQuestionsWith(QuestionAnswerer answerer);

}  // namespace zanfo::ui

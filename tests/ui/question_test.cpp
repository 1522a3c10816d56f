// The question put before something that cannot be taken back: the real dialog, answered from a
// timer as a user would, and a window that asks before it closes.
#include "ui/question.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/dialog_driver.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

const Question kDiscard{"Discard the changes to this document?", "Discard", "Cancel"};

TEST(QuestionTest, TheDialogAsksAndOnlyTheConfirmButtonGoesAhead) {
  answerQuestionsWith({});
  struct Case {
    const char* what;
    std::string press;  // "" presses `key` instead
    Qt::Key key;
    bool expected;
  };
  const Case cases[] = {
      {"Discard", "Discard", Qt::Key_Escape, true},
      {"Cancel", "Cancel", Qt::Key_Escape, false},
      {"Escape", "", Qt::Key_Escape, false},
      {"Enter takes the default button", "", Qt::Key_Return, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::DialogDriver driver(c.press, c.key);
    EXPECT_EQ(confirm(kDiscard), c.expected);
    ASSERT_TRUE(driver.seen());
    EXPECT_EQ(driver.seen()->text, "Discard the changes to this document?");
    EXPECT_EQ(driver.seen()->defaultButton, "Cancel");
    std::vector<std::string> buttons = driver.seen()->buttons;
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel", "Discard"}));
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QuestionTest, AnAnswererTakesTheQuestionsAndOneAtATimeIsAsked) {
  std::vector<std::string> asked;
  bool nested = true;
  answerQuestionsWith([&](const Question& question) {
    asked.push_back(question.text);
    // A question while one is open (a second close of the window) is no answer to go ahead.
    nested = confirm(question);
    return true;
  });
  EXPECT_TRUE(confirm(kDiscard));
  EXPECT_FALSE(nested);
  EXPECT_EQ(asked, (std::vector<std::string>{"Discard the changes to this document?"}));
  answerQuestionsWith({});
}

// Quit closes the windows first, so it asks as a close does; a window kept open keeps the
// application running.
TEST(CloseGuardTest, TheWindowClosesOnlyWhenAllowed) {
  struct Way {
    const char* name;
    std::function<bool(QWidget&)> close;  // whether the window went
  };
  const Way ways[] = {
      {"close", [](QWidget& window) { return window.close(); }},
      {"Quit",
       [](QWidget&) {
         QTimer::singleShot(0, [] { QCoreApplication::quit(); });
         // Ends the loop when the quit did not.
         QTimer stop;
         stop.setSingleShot(true);
         QObject::connect(&stop, &QTimer::timeout, [] { QCoreApplication::exit(7); });
         stop.start(200);
         const int code = QApplication::exec();
         QCoreApplication::processEvents();
         return code == 0;
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const auto window = createWindow("test", 300, 200);
    bool allow = false;
    int asked = 0;
    guardWindowClose(*window, [&] {
      ++asked;
      return allow;
    });
    window->show();
    for (const bool allowed : {false, true}) {
      allow = allowed;
      EXPECT_EQ(way.close(*window), allowed);
      EXPECT_EQ(window->isVisible(), !allowed);
    }
    EXPECT_EQ(asked, 2);
  }
}

}  // namespace
}  // namespace zanfo::ui

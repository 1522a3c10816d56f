// Waits in place against real widgets and the toolkit's own event queue: what a user does
// during a wait is dropped, never carried out afterwards; a close or Quit asks to end at once.
#include "ui/wait_guard.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/run_loop.h"
#include "support/ui_input.h"
#include "ui/buttons.h"
#include "ui/fields.h"
#include "ui/stacks.h"
#include "ui/text.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

using namespace std::chrono_literals;

// A window with a button and a field, shown offscreen, and a wait that a worker ends after
// `ms` milliseconds.
class WaitGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::resetRunLoop();
    window_ = createWindow("Zanfo", 300, 200);
    const Widget column = verticalStack(8);
    button_ = button("Remove", [this] { ++presses_; });
    field_ = textField("", [this](const std::string& text) { typed_ += text; });
    addChild(column, button_);
    addChild(column, field_);
    setWindowBody(*window_, column);
    window_->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    runtime::resetRunLoop();
    window_.reset();
  }

  static void waitFor(std::chrono::milliseconds ms) {
    runtime::Pending<int> answer;
    std::thread worker([answer, ms] {
      std::this_thread::sleep_for(ms);
      runtime::completions().post([answer] { answer.resolve(1); });
    });
    runtime::waitInPlace(answer);
    worker.join();
  }

  // What a user does meanwhile: a click on the button, a key into the field, a wheel turn.
  std::thread userActsAfter(std::chrono::milliseconds delay) {
    std::vector<std::unique_ptr<QEvent>> events = test_support::clickEvents(button_);
    return test_support::postLater(button_.data(), std::move(events), delay);
  }
  std::thread userTypesAfter(std::chrono::milliseconds delay) {
    std::vector<std::unique_ptr<QEvent>> events;
    events.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    return test_support::postLater(field_.data(), std::move(events), delay);
  }

  std::unique_ptr<QWidget> window_;
  Widget button_;
  Widget field_;
  int presses_ = 0;
  std::string typed_;
};

TEST_F(WaitGuardTest, WithoutTheGuardAClickDuringAWaitIsCarriedOutAfterIt) {
  // The fault the guard mends: the toolkit keeps the click and delivers it after the wait.
  std::thread click = userActsAfter(10ms);
  waitFor(60ms);
  click.join();
  EXPECT_EQ(presses_, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(presses_, 1);
}

TEST_F(WaitGuardTest, InputDuringAWaitIsDroppedAndNeverReplayed) {
  int quits = 0;
  installWaitGuard([&] { ++quits; });
  // A toolkit timer that is due during the wait (as a card list's idle build is).
  bool timerFired = false;
  bool firedDuringWait = false;
  QTimer idle;
  idle.setSingleShot(true);
  idle.setInterval(0);
  QObject::connect(&idle, &QTimer::timeout, [&] {
    timerFired = true;
    firedDuringWait = runtime::isWaiting();
  });
  idle.start();

  std::thread click = userActsAfter(10ms);
  std::thread keys = userTypesAfter(15ms);
  waitFor(80ms);
  click.join();
  keys.join();
  // A click that arrives in the last moment of the wait belongs to it too.
  std::thread late = userActsAfter(0ms);
  late.join();
  waitFor(1ms);

  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
  EXPECT_EQ(presses_, 0);
  EXPECT_EQ(typed_, "");
  EXPECT_EQ(textOf(field_), "");
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(timerFired) << "held back, not lost";
  EXPECT_FALSE(firedDuringWait);

  // After the wait the same input works again.
  std::thread after = userActsAfter(0ms);
  after.join();
  QCoreApplication::processEvents();
  EXPECT_EQ(presses_, 1);
}

TEST_F(WaitGuardTest, ACloseOrQuitDuringAWaitAsksToEndOnce) {
  int quits = 0;
  installWaitGuard([&] { ++quits; });
  std::vector<std::unique_ptr<QEvent>> close;
  close.push_back(std::make_unique<QCloseEvent>());
  std::thread closing = test_support::postLater(window_.get(), std::move(close), 10ms);
  waitFor(60ms);
  closing.join();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(window_->isVisible()) << "the guard's callback decides what a close does";

  std::vector<std::unique_ptr<QEvent>> quitKey;
  quitKey.push_back(
      std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, "q"));
  std::thread quitting = test_support::postLater(field_.data(), std::move(quitKey), 10ms);
  waitFor(60ms);
  quitting.join();
  EXPECT_EQ(quits, 2);

  // Outside a wait the guard stays out of the way.
  QCloseEvent ordinaryClose;
  QCoreApplication::sendEvent(window_.get(), &ordinaryClose);
  EXPECT_EQ(quits, 2);
}

TEST(WaitGuardEvents, InputAndQuitRequestsAreToldApart) {
  for (const QEvent::Type type :
       {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
        QEvent::MouseMove, QEvent::Wheel, QEvent::KeyPress, QEvent::KeyRelease,
        QEvent::ShortcutOverride, QEvent::Shortcut, QEvent::ContextMenu, QEvent::InputMethod,
        QEvent::TouchBegin, QEvent::TouchUpdate, QEvent::TouchEnd, QEvent::TabletPress,
        QEvent::NativeGesture, QEvent::Drop}) {
    EXPECT_TRUE(isUserInput(type)) << type;
  }
  for (const QEvent::Type type :
       {QEvent::Paint, QEvent::UpdateRequest, QEvent::Resize, QEvent::Show, QEvent::Expose,
        QEvent::MetaCall, QEvent::Timer, QEvent::Enter, QEvent::Leave, QEvent::Close}) {
    EXPECT_FALSE(isUserInput(type)) << type;
  }

  QWidget window;
  QWidget child(&window);
  QWidget tip(nullptr, Qt::ToolTip);
  QCloseEvent close;
  EXPECT_TRUE(asksToQuit(&window, &close));
  EXPECT_FALSE(asksToQuit(&child, &close));
  EXPECT_FALSE(asksToQuit(&tip, &close)) << "a tool tip closes itself";
  QEvent quit(QEvent::Quit);
  EXPECT_TRUE(asksToQuit(qApp, &quit));
  QKeyEvent quitKey(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
  QKeyEvent plainQ(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
  EXPECT_TRUE(asksToQuit(&child, &quitKey));
  EXPECT_FALSE(asksToQuit(&child, &plainQ));
}

}  // namespace
}  // namespace zanfo::ui

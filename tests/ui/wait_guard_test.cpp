// Waits in place against real widgets and the toolkit's own event queue: what a user does
// during a wait is dropped, never carried out afterwards; a close or Quit asks to end at once.
#include "ui/wait_guard.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "runtime/run_loop.h"
#include "support/ui_input.h"
#include "ui/buttons.h"
#include "ui/fields.h"
#include "ui/menus.h"
#include "ui/quit_keys.h"
#include "ui/sizing.h"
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
    ender_ = button("Disconnect", [this] {
      ++enderPresses_;
      enderPressedDuringWait_ = enderPressedDuringWait_ || runtime::isWaiting();
    });
    addChild(column, button_);
    addChild(column, field_);
    addChild(column, ender_);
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
    // Joined however the wait ends, given up included.
    const std::unique_ptr<std::thread, void (*)(std::thread*)> joined(
        &worker, [](std::thread* thread) { thread->join(); });
    runtime::waitInPlace(answer);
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
  Widget ender_;
  int presses_ = 0;
  int enderPresses_ = 0;
  bool enderPressedDuringWait_ = false;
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

QMouseEvent* mouseEvent(QEvent::Type type, const Widget& widget, QPointF at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  return new QMouseEvent(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
}

// What the user does during a wait of 400 ms, and whether it ends the wait: only a click on the
// button that ends waits, or Space on it while it holds the focus, does; its action then runs
// once, after the wait, and nothing else the user did runs at all.
TEST_F(WaitGuardTest, OnlyAClickOnAButtonThatEndsWaitsEndsOne) {
  installWaitGuard([] {});
  letEndWaits(ender_);
  using Events = std::vector<std::pair<Widget, QEvent*>>;
  struct Case {
    const char* what;
    std::function<Events()> events;
    bool ends;
  };
  const auto middle = [](const Widget& widget) {
    return QPointF(widget->width() / 2.0, widget->height() / 2.0);
  };
  const auto space = [](QEvent::Type type) {
    return new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, " ");
  };
  const std::vector<Case> cases = {
      {"a click on it",
       [&]() -> Events {
         return {{ender_, mouseEvent(QEvent::MouseButtonPress, ender_, middle(ender_))},
                 {ender_, mouseEvent(QEvent::MouseButtonRelease, ender_, middle(ender_))}};
       },
       true},
      {"a press on it released outside it",
       [&]() -> Events {
         return {{ender_, mouseEvent(QEvent::MouseButtonPress, ender_, middle(ender_))},
                 {ender_, mouseEvent(QEvent::MouseButtonRelease, ender_, {-20, -20})}};
       },
       false},
      {"a click on another button",
       [&]() -> Events {
         return {{button_, mouseEvent(QEvent::MouseButtonPress, button_, middle(button_))},
                 {button_, mouseEvent(QEvent::MouseButtonRelease, button_, middle(button_))}};
       },
       false},
      {"Space on it while it holds the focus",
       [&]() -> Events {
         ender_->setFocus();
         return {{ender_, space(QEvent::KeyPress)}, {ender_, space(QEvent::KeyRelease)}};
       },
       true},
      {"Space while another widget holds the focus",
       [&]() -> Events {
         button_->setFocus();
         return {{button_, space(QEvent::KeyPress)}, {button_, space(QEvent::KeyRelease)}};
       },
       false},
      {"a click on it while it is hidden",
       [&]() -> Events {
         setHidden(ender_, true);
         return {{ender_, mouseEvent(QEvent::MouseButtonPress, ender_, middle(ender_))},
                 {ender_, mouseEvent(QEvent::MouseButtonRelease, ender_, middle(ender_))}};
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setHidden(ender_, false);
    presses_ = 0;
    enderPresses_ = 0;
    enderPressedDuringWait_ = false;
    QCoreApplication::processEvents();
    Events events = c.events();
    std::thread user([&events] {
      std::this_thread::sleep_for(30ms);
      for (auto& [receiver, event] : events)
        QCoreApplication::postEvent(receiver.data(), event);
    });
    bool abandoned = false;
    try {
      waitFor(400ms);
    } catch (const runtime::WaitAbandoned&) {
      abandoned = true;
    }
    user.join();
    EXPECT_EQ(abandoned, c.ends);
    EXPECT_FALSE(runtime::isWaiting());
    EXPECT_EQ(enderPresses_, 0) << "not inside the wait";
    QTest::qWait(20);
    EXPECT_EQ(enderPresses_, c.ends ? 1 : 0);
    EXPECT_FALSE(enderPressedDuringWait_);
    EXPECT_EQ(presses_, 0);
    // The next wait is not given up by the last one's click.
    EXPECT_NO_THROW(waitFor(5ms));
  }
}

TEST_F(WaitGuardTest, ThePointerShowsBusyWhileAWaitLasts) {
  installWaitGuard([] {});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  std::optional<Qt::CursorShape> during;
  runtime::Pending<int> answer;
  std::thread worker([answer] {
    std::this_thread::sleep_for(30ms);
    runtime::completions().post([answer] { answer.resolve(1); });
  });
  runtime::completions().post([&during] {
    if (const QCursor* cursor = QGuiApplication::overrideCursor()) during = cursor->shape();
  });
  runtime::waitInPlace(answer);
  worker.join();
  EXPECT_EQ(during, Qt::BusyCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The keys that quit: the platform's, or Ctrl+Q where it names none; the menu's Quit item and a
// wait in place take the same ones.
TEST(QuitKeys, CtrlQWhereThePlatformNamesNoQuitKey) {
  struct Case {
    QList<QKeySequence> platform;
    QList<QKeySequence> quit;
  };
  const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q);
  const QKeySequence altF4(Qt::ALT | Qt::Key_F4);
  const std::vector<Case> cases = {
      {{}, {ctrlQ}},
      {{ctrlQ}, {ctrlQ}},
      {{altF4}, {altF4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quitKeysGiven(c.platform), c.quit);
  }
}

TEST(QuitKeys, TheMenuAndTheWaitTakeCtrlQUnderAnEmptyQuitKey) {
  // The offscreen platform's key scheme names no Quit key, as some themes' do.
  ASSERT_TRUE(QKeySequence::keyBindings(QKeySequence::Quit).isEmpty());
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool quits;
  };
  const std::vector<Case> cases = {
      {Qt::Key_Q, Qt::ControlModifier, true},
      {Qt::Key_Q, Qt::ControlModifier | Qt::KeypadModifier, true},
      {Qt::Key_Q, Qt::NoModifier, false},
      {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false},
      {Qt::Key_W, Qt::ControlModifier, false},
  };
  QWidget child;
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
    const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(isQuitKey(press), c.quits);
    EXPECT_EQ(asksToQuit(&child, &press), c.quits);
  }

  // The menu shows the key, and the key triggers the item.
  std::unique_ptr<QWidget> window = createWindow("Zanfo", 300, 200);
  installStandardMenus(*window);
  QAction* quit = nullptr;
  for (QAction* menu : window->findChild<QMenuBar*>()->actions()) {
    for (QAction* action : menu->menu()->actions()) {
      if (action->text() == "Quit") quit = action;
    }
  }
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)});
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QSignalSpy triggered(quit, &QAction::triggered);
  QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(triggered.count(), 1);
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

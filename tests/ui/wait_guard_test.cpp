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
#include <functional>
#include <memory>
#include <optional>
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

// A window with a button and a field, shown offscreen, and waits in place during which the user
// acts.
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

  // A wait in place during which `user` acts (posts what the user does): its answer comes in
  // the pass after the one that took that in, or in the same pass with `answerWithIt`, unless
  // what the user did gives the wait up first.
  static void waitWhile(
      std::function<void()> user = [] {}, bool answerWithIt = false) {
    runtime::Pending<int> answer;
    runtime::completions().post([answer, user = std::move(user), answerWithIt] {
      user();
      if (answerWithIt) {
        answer.resolve(1);
      } else {
        runtime::completions().post([answer] { answer.resolve(1); });
      }
    });
    runtime::waitInPlace(answer);
  }

  // What a user does meanwhile: a click on the button, a key into the field.
  void userClicks() const {
    test_support::postEvents(button_.data(), test_support::clickEvents(button_));
  }
  void userTypes() const {
    std::vector<std::unique_ptr<QEvent>> events;
    events.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
    test_support::postEvents(field_.data(), std::move(events));
  }

  // The toolkit's turn after a wait: a timer the wait left for the moment after it fires before
  // one set after it.
  static void runWhatTheWaitLeft() {
    bool marked = false;
    QTimer::singleShot(1, Qt::PreciseTimer, [&marked] { marked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&marked] { return marked; }, 60000));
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
  waitWhile([this] { userClicks(); });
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

  waitWhile([this] {
    userClicks();
    userTypes();
  });
  // A click that arrives with the wait's answer belongs to the wait too.
  waitWhile([this] { userClicks(); }, true);

  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents();
  EXPECT_EQ(presses_, 0);
  EXPECT_EQ(typed_, "");
  EXPECT_EQ(textOf(field_), "");
  EXPECT_EQ(quits, 0);
  EXPECT_TRUE(timerFired) << "held back, not lost";
  EXPECT_FALSE(firedDuringWait);

  // After the wait the same input works again.
  userClicks();
  QCoreApplication::processEvents();
  EXPECT_EQ(presses_, 1);
}

TEST_F(WaitGuardTest, ACloseOrQuitDuringAWaitAsksToEndOnce) {
  int quits = 0;
  installWaitGuard([&] { ++quits; });
  waitWhile([this] {
    std::vector<std::unique_ptr<QEvent>> close;
    close.push_back(std::make_unique<QCloseEvent>());
    test_support::postEvents(window_.get(), std::move(close));
  });
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(window_->isVisible()) << "the guard's callback decides what a close does";

  waitWhile([this] {
    std::vector<std::unique_ptr<QEvent>> quitKey;
    quitKey.push_back(
        std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, "q"));
    test_support::postEvents(field_.data(), std::move(quitKey));
  });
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

// What the user does during a wait, and whether it ends the wait: only a click on the button
// that ends waits, or Space on it while it holds the focus, does; its action then runs once,
// after the wait, and nothing else the user did runs at all.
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
    bool abandoned = false;
    try {
      waitWhile([&events] {
        for (auto& [receiver, event] : events)
          QCoreApplication::postEvent(receiver.data(), event);
      });
    } catch (const runtime::WaitAbandoned&) {
      abandoned = true;
    }
    EXPECT_EQ(abandoned, c.ends);
    EXPECT_FALSE(runtime::isWaiting());
    EXPECT_EQ(enderPresses_, 0) << "not inside the wait";
    runWhatTheWaitLeft();
    EXPECT_EQ(enderPresses_, c.ends ? 1 : 0);
    EXPECT_FALSE(enderPressedDuringWait_);
    EXPECT_EQ(presses_, 0);
    // The next wait is not given up by the last one's click.
    EXPECT_NO_THROW(waitWhile());
  }
}

TEST_F(WaitGuardTest, ThePointerShowsBusyWhileAWaitLasts) {
  installWaitGuard([] {});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  std::optional<Qt::CursorShape> during;
  runtime::Pending<int> answer;
  runtime::completions().post([&during] {
    if (const QCursor* cursor = QGuiApplication::overrideCursor()) during = cursor->shape();
  });
  // The answer comes once the pointer has been looked at.
  runtime::completions().post([answer] { answer.resolve(1); });
  runtime::waitInPlace(answer);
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

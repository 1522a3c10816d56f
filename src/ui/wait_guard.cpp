#include "ui/wait_guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <vector>

#include "runtime/run_loop.h"
#include "ui/quit_keys.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

// The buttons whose click ends a wait (see letEndWaits).
std::vector<QPointer<QWidget>>& waitEnders() {
  static std::vector<QPointer<QWidget>> enders;
  return enders;
}

// The button that may end a wait now and holds `widget` (or is it), or null.
QWidget* waitEnderHolding(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  for (const QPointer<QWidget>& ender : waitEnders()) {
    if (ender && ender->isVisible() && ender->isEnabled() &&
        (ender == widget || ender->isAncestorOf(widget))) {
      return ender;
    }
  }
  return nullptr;
}

// The widget that a mouse event is for: the receiver itself, or for the window system's event
// to a window, the widget under the pointer in that window.
QWidget* mouseTarget(QObject* receiver, const QMouseEvent& event) {
  if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver);
  if (!receiver->isWindowType()) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->windowHandle() != receiver) continue;
    QWidget* under = top->childAt(event.position().toPoint());
    return under != nullptr ? under : top;
  }
  return nullptr;
}

// The widget that a key event is for: the receiver itself, or for the window system's event to
// a window, the widget that holds the keyboard focus.
QWidget* keyTarget(QObject* receiver) {
  if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver);
  return receiver->isWindowType() ? QApplication::focusWidget() : nullptr;
}

bool isPlainSpace(const QKeyEvent& key) {
  return key.key() == Qt::Key_Space && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
         !key.isAutoRepeat();
}

// Gives the waits up and presses the button once they are over. A timer, not a queued call:
// the wait's passes drop timer events but carry out queued calls, and the click must not run
// inside the wait it ends.
void endWaitsWith(QWidget& ender) {
  runtime::abandonWaits();
  QTimer::singleShot(1, Qt::PreciseTimer, &ender, [button = QPointer<QWidget>(&ender)] {
    if (auto* pressable = qobject_cast<QAbstractButton*>(button.data())) pressable->click();
  });
}

// The application-wide filter that stands between the window system and the widgets while a
// wait lasts.
class WaitFilter final : public QObject {
 public:
  explicit WaitFilter(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {}

  // A new wait: a quit request is taken again, and a press began before it counts for nothing.
  void arm() {
    quitRequested_ = false;
    pressed_ = nullptr;
    spacePressed_ = nullptr;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (asksToQuit(watched, event)) {
      // One key press reaches several objects (shortcut override, then the press itself).
      if (!quitRequested_ && onQuit_) {
        quitRequested_ = true;
        onQuit_();
      }
      return true;
    }
    takeWaitEndingClick(watched, *event);
    return isUserInput(event->type()) || event->type() == QEvent::Timer;
  }

 private:
  // Follows presses and releases on a button that ends waits; the events themselves are dropped
  // as all input is, so that the button's own handling never runs inside the wait.
  void takeWaitEndingClick(QObject* watched, const QEvent& event) {
    switch (event.type()) {
      case QEvent::MouseButtonPress: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (mouse.button() == Qt::LeftButton) {
          pressed_ = waitEnderHolding(mouseTarget(watched, mouse));
        }
        break;
      }
      case QEvent::MouseButtonRelease: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (mouse.button() != Qt::LeftButton || !pressed_) break;
        QWidget* button = pressed_;
        pressed_ = nullptr;
        // Released outside the button, a press is no click, as with any button.
        const QPoint at = button->mapFromGlobal(mouse.globalPosition().toPoint());
        if (button->rect().contains(at) && waitEnderHolding(button) == button) {
          endWaitsWith(*button);
        }
        break;
      }
      case QEvent::KeyPress: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        QWidget* target = keyTarget(watched);
        QWidget* ender = waitEnderHolding(target);
        if (isPlainSpace(key) && ender != nullptr && ender == target && ender->hasFocus()) {
          spacePressed_ = ender;
        }
        break;
      }
      case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (key.key() != Qt::Key_Space || key.isAutoRepeat() || !spacePressed_) break;
        QWidget* button = spacePressed_;
        spacePressed_ = nullptr;
        if (button->hasFocus() && waitEnderHolding(button) == button) endWaitsWith(*button);
        break;
      }
      default:
        break;
    }
  }

  std::function<void()> onQuit_;
  bool quitRequested_ = false;
  // A button that ends waits, between its press and its release.
  QPointer<QWidget> pressed_;
  QPointer<QWidget> spacePressed_;
};

std::unique_ptr<WaitFilter>& waitFilter() {
  static std::unique_ptr<WaitFilter> filter;
  return filter;
}

// Takes in what the window system has sent, through the filter.
void takeInEvents() {
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool isMainWindow(const QObject* receiver) {
  if (!receiver->isWidgetType()) return false;
  const auto* widget = static_cast<const QWidget*>(receiver);
  return widget->isWindow() &&
         (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

}  // namespace

bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

bool asksToQuit(const QObject* receiver, const QEvent* event) {
  switch (event->type()) {
    case QEvent::Quit:
      return true;
    case QEvent::Close:
      // The window system closes the platform window; the application's own code closes the
      // widget. Tool tips and pop-ups close themselves and do not count.
      return receiver != nullptr &&
             ((receiver->isWindowType() && event->spontaneous()) || isMainWindow(receiver));
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
      // The keys of the menu's Quit item.
      return isQuitKey(*static_cast<const QKeyEvent*>(event));
    default:
      return false;
  }
}

void installWaitGuard(std::function<void()> onQuit) {
  waitFilter() = std::make_unique<WaitFilter>(std::move(onQuit));
  runtime::WaitHooks hooks;
  hooks.begin = [] {
    waitFilter()->arm();
    if (QCoreApplication* app = QCoreApplication::instance()) {
      app->installEventFilter(waitFilter().get());
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
  };
  hooks.pass = takeInEvents;
  hooks.end = [] {
    // What arrived since the last pass belongs to the wait too.
    takeInEvents();
    if (QCoreApplication* app = QCoreApplication::instance()) {
      app->removeEventFilter(waitFilter().get());
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
      QGuiApplication::restoreOverrideCursor();
    }
  };
  runtime::setWaitHooks(std::move(hooks));
  runtime::setWaitRepaintHook(repaintWindowsNow);
}

void letEndWaits(const Widget& button) {
  std::vector<QPointer<QWidget>>& enders = waitEnders();
  std::erase_if(enders, [](const QPointer<QWidget>& ender) { return ender.isNull(); });
  if (button && std::find(enders.begin(), enders.end(), button) == enders.end()) {
    enders.push_back(button);
  }
}

}  // namespace zanfo::ui

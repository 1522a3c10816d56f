#include "ui/wait_guard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "runtime/run_loop.h"
#include "ui/window.h"

namespace zanfo::ui {
namespace {

// The application-wide filter that stands between the window system and the widgets while a
// wait lasts.
class WaitFilter final : public QObject {
 public:
  explicit WaitFilter(std::function<void()> onQuit) : onQuit_(std::move(onQuit)) {}

  // A new wait: a quit request is taken again.
  void arm() { quitRequested_ = false; }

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
    return isUserInput(event->type()) || event->type() == QEvent::Timer;
  }

 private:
  std::function<void()> onQuit_;
  bool quitRequested_ = false;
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
    case QEvent::ShortcutOverride: {
      // The platform's Quit keys, and Ctrl+Q where the platform names none.
      const auto* key = static_cast<const QKeyEvent*>(event);
      return key->matches(QKeySequence::Quit) ||
             (key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier);
    }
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
  };
  hooks.pass = takeInEvents;
  hooks.end = [] {
    // What arrived since the last pass belongs to the wait too.
    takeInEvents();
    if (QCoreApplication* app = QCoreApplication::instance()) {
      app->removeEventFilter(waitFilter().get());
    }
  };
  runtime::setWaitHooks(std::move(hooks));
  runtime::setWaitRepaintHook(repaintWindowsNow);
}

}  // namespace zanfo::ui

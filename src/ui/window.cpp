#include "ui/window.h"

#include <QApplication>
#include <QIcon>
#include <QLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "runtime/run_loop.h"
#include "ui/guarded_action.h"
#include "ui/stack_widget.h"
#include "ui/stacks.h"
#include "ui/tab_order.h"

namespace zanfo::ui {
namespace {

int toPoints(double value) {
  return std::isfinite(value) && value > 0 ? static_cast<int>(std::lround(value)) : 0;
}

// Activates the pending layouts below `widget` so that sizes set during a wait are right.
void activateLayouts(QWidget* widget) {
  if (QLayout* layout = widget->layout()) layout->activate();
  for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isVisible()) activateLayouts(child);
  }
}

// Stands before a window's close events; owned by the window.
class CloseGuard final : public QObject {
 public:
  CloseGuard(QWidget& window, std::function<bool()> mayClose)
      : QObject(&window), mayClose_(std::move(mayClose)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close || watched != parent() || !mayClose_) return false;
    bool allowed = true;
    detail::runGuarded("closing the window", [&] { allowed = mayClose_(); });
    if (allowed) return false;
    event->ignore();
    return true;
  }

 private:
  std::function<bool()> mayClose_;
};

// The application window. Tab and Shift+Tab move through it in reading order (see
// ui/reading_order.h); Qt's own order is the order in which the widgets came into the window, so
// a list built anew would come after everything placed below it.
class Window final : public QWidget {
 protected:
  bool focusNextPrevChild(bool next) override { return detail::moveFocusAsRead(*this, next); }
};

}  // namespace

std::unique_ptr<QWidget> createWindow(const std::string& title, double width, double height) {
  std::unique_ptr<QWidget> window = std::make_unique<Window>();
  window->setWindowTitle(QString::fromStdString(title));
  window->resize(toPoints(width), toPoints(height));
  auto* layout = new QVBoxLayout(window.get());  // owned by the window
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return window;
}

void setWindowBody(QWidget& window, const Widget& body) {
  if (!body) return;
  QLayout* layout = window.layout();
  if (layout == nullptr) return;
  if (auto* stack = qobject_cast<detail::StackWidget*>(body.data())) {
    stack->setDistribution(distribution::kFill);
  }
  if (detail::StackWidget* previous = detail::stackOf(body)) previous->take(body);
  layout->addWidget(body);
  body->show();
}

void fitMinimumSizeToScreens(QWidget& window) {
  QLayout* layout = window.layout();
  if (layout == nullptr) return;
  // Fonts and style sheets take effect at polishing; sizes measured before would be off.
  window.ensurePolished();
  QSize least(0, 0);
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* body = layout->itemAt(i)->widget();
    if (body == nullptr) continue;
    std::vector<QWidget*> screens{body};
    if (auto* stack = qobject_cast<detail::StackWidget*>(body)) screens = stack->items();
    for (QWidget* screen : screens)
      least = least.expandedTo(screen->minimumSizeHint().expandedTo(screen->minimumSize()));
  }
  if (QWidget* bar = layout->menuBar()) least.rheight() += bar->sizeHint().height();
  window.setMinimumSize(least);
}

void guardWindowClose(QWidget& window, std::function<bool()> mayClose) {
  window.installEventFilter(new CloseGuard(window, std::move(mayClose)));  // owned by the window
}

void setApplicationIcon(const std::string& path) {
  QApplication::setWindowIcon(QIcon(QString::fromStdString(path)));
}

bool isDarkMode() {
  const QColor window = QApplication::palette().color(QPalette::Window);
  return window.lightness() < 128;
}

void repaintWindowsNow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    activateLayouts(window);
    window->repaint();
  }
}

void installWaitRepaint() {
  runtime::setWaitRepaintHook(repaintWindowsNow);
}

}  // namespace zanfo::ui

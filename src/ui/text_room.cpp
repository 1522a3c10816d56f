#include "ui/text_room.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

namespace zanfo::ui::detail {
namespace {

// Watches the application's events while someone waits for a release; it is the last filter
// installed then, so it sees a release before a wait in place drops it.
class ReleaseWatch final : public QObject {
 public:
  void add(QObject& owner, std::function<void()> released) {
    if (waiting_.empty()) QCoreApplication::instance()->installEventFilter(this);
    waiting_.emplace_back(QPointer<QObject>(&owner), std::move(released));
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && !pointerPressed() && !queued_) {
      // Queued, so that the release first reaches the button it ends a click on.
      queued_ = true;
      QMetaObject::invokeMethod(
          this, [this] { callBack(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void callBack() {
    queued_ = false;
    if (pointerPressed()) return;  // pressed again meanwhile: the next release calls back
    QCoreApplication::instance()->removeEventFilter(this);
    const auto waiting = std::exchange(waiting_, {});
    for (const auto& [owner, released] : waiting) {
      if (owner) released();
    }
  }

  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_;
  bool queued_ = false;
};

ReleaseWatch& releaseWatch() {
  static auto* watch = new ReleaseWatch();  // lives as long as the application
  return *watch;
}

}  // namespace

bool pointerPressed() {
  return QGuiApplication::mouseButtons() != Qt::NoButton;
}

void whenPointerReleased(QObject& owner, std::function<void()> released) {
  if (QCoreApplication::instance() == nullptr) return;
  releaseWatch().add(owner, std::move(released));
}

int spareHeightAround(const QWidget& widget, int widgetLeast) {
  const QWidget* stack = widget.parentWidget();
  const auto* box = stack != nullptr ? qobject_cast<const QBoxLayout*>(stack->layout()) : nullptr;
  if (box == nullptr || (box->direction() != QBoxLayout::TopToBottom &&
                         box->direction() != QBoxLayout::BottomToTop)) {
    return 0;
  }
  const QMargins margins = box->contentsMargins();
  int least = margins.top() + margins.bottom();
  int shown = 0;
  for (int i = 0; i < box->count(); ++i) {
    QLayoutItem* item = box->itemAt(i);
    if (item->widget() == &widget) {
      least += widgetLeast;
    } else if (item->isEmpty()) {
      continue;  // a hidden widget, or a spacer, which needs nothing
    } else {
      least += item->minimumSize().height();
    }
    ++shown;
  }
  least += std::max(0, box->spacing()) * std::max(0, shown - 1);
  return std::max(0, stack->height() - least);
}

}  // namespace zanfo::ui::detail

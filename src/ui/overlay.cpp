#include "ui/overlay.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace zanfo::ui {
namespace {

// Places the overlay again whenever the host moves or resizes, the host's parent lays out (a
// new text asks that of the overlay's parent) or the overlay shows. Owned by the overlay.
class TopInsetPlacement final : public QObject {
 public:
  TopInsetPlacement(QWidget& host, QWidget& overlay, int gap)
      : QObject(&overlay), host_(&host), overlay_(&overlay), gap_(gap) {
    host.installEventFilter(this);
    host.parentWidget()->installEventFilter(this);
    overlay.installEventFilter(this);
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::LayoutRequest:
        place();
        break;
      default:
        break;
    }
    return false;
  }

  void place() {
    if (!host_ || !overlay_ || overlay_->isHidden()) return;
    const QMargins insets = host_->layout() ? host_->layout()->contentsMargins() : QMargins();
    const QRect area = host_->geometry().marginsRemoved(insets);
    const int width = std::clamp(overlay_->sizeHint().width(), 0, std::max(0, area.width()));
    const int height = overlay_->hasHeightForWidth() ? overlay_->heightForWidth(width)
                                                     : overlay_->sizeHint().height();
    overlay_->setGeometry(area.left(), area.top() - gap_ - height, width, height);
    overlay_->raise();
  }

 private:
  QPointer<QWidget> host_;
  QPointer<QWidget> overlay_;
  int gap_;
};

}  // namespace

void layOverTopInset(const Widget& host, const Widget& overlay, double gap) {
  if (!host || !overlay || host->parentWidget() == nullptr) return;
  const bool hidden = overlay->isHidden();
  overlay->setParent(host->parentWidget());
  overlay->setHidden(hidden);
  auto* placement =
      new TopInsetPlacement(*host, *overlay, static_cast<int>(std::lround(std::max(0.0, gap))));
  placement->place();
}

}  // namespace zanfo::ui

#include "ui/overlay.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "ui/text_label.h"

namespace zanfo::ui {
namespace {

// What a pinned overlay leaves between itself and the edge of the view it stands at.
constexpr int kRoomAtTheEdge = 8;

// The scroll view whose content holds `widget`, or nothing.
QScrollArea* scrollViewHolding(QWidget& widget) {
  for (QWidget* outer = widget.parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
    auto* scroll = qobject_cast<QScrollArea*>(outer);
    if (scroll != nullptr && scroll->widget() != nullptr && scroll->widget()->isAncestorOf(&widget))
      return scroll;
  }
  return nullptr;
}

// Places the overlay again whenever the host moves or resizes, the host's parent moves (the view
// that holds them scrolls), resizes or lays out (a new text asks that of the overlay's parent),
// the overlay shows, or the viewport of that view resizes. Owned by the overlay.
class TopInsetPlacement final : public QObject {
 public:
  TopInsetPlacement(QWidget& host, QWidget& overlay, int gap)
      : QObject(&overlay),
        host_(&host),
        overlay_(&overlay),
        gap_(gap),
        givenTop_(host.layout() ? host.layout()->contentsMargins().top() : 0) {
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
    if (!host_ || !overlay_) return;
    const int width =
        std::clamp(overlay_->sizeHint().width(), 0, std::max(0, contentArea().width()));
    reserveRoom(width);
    followScrolling();
    if (overlay_->isHidden()) return;
    const QRect area = contentArea();
    const int height = overlay_->hasHeightForWidth() ? overlay_->heightForWidth(width)
                                                     : overlay_->sizeHint().height();
    overlay_->setGeometry(area.left(), inView(area.top() - gap_ - height, height), width, height);
    overlay_->raise();
  }

 private:
  // The host's content: inside its insets, the top one as reserveRoom set it.
  QRect contentArea() const {
    const QMargins insets = host_->layout() ? host_->layout()->contentsMargins() : QMargins();
    return host_->geometry().marginsRemoved(insets);
  }

  // Where the overlay's top goes so that it shows whole: at its own place while that shows,
  // else at the nearest edge of what the scroll view shows, over what lies there. Nothing
  // scrolls for it, so nothing the user may be pointing at moves.
  int inView(int top, int height) const {
    if (!scroll_ || overlay_->parentWidget() == nullptr) return top;
    const QWidget* viewport = scroll_->viewport();
    const QRect shown(overlay_->parentWidget()->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    const int highest = shown.top() + kRoomAtTheEdge;
    const int lowest = std::max(highest, shown.bottom() + 1 - kRoomAtTheEdge - height);
    return std::clamp(top, highest, lowest);
  }

  // The scroll view that holds the overlay is known only once its screen is put together.
  // Scrolling moves the host's parent, which is watched already; what the view shows also
  // changes when its viewport resizes.
  void followScrolling() {
    QScrollArea* scroll = scrollViewHolding(*overlay_);
    if (scroll == scroll_) return;
    if (scroll_) scroll_->viewport()->removeEventFilter(this);
    scroll_ = scroll;
    if (scroll_) scroll_->viewport()->installEventFilter(this);
  }

  // The host's top inset holds the overlay's room at `width` with the gap above it too, shown or
  // hidden, so that the overlay never covers what stands above the host, and a message that
  // comes or grows within the room moves nothing.
  void reserveRoom(int width) {
    QLayout* layout = host_->layout();
    const auto* label = qobject_cast<const detail::TextLabel*>(overlay_.data());
    const int room = label != nullptr ? label->roomHeightFor(width) : -1;
    if (layout == nullptr || room < 0) return;
    QMargins insets = layout->contentsMargins();
    const int top = std::max(givenTop_, gap_ + room + gap_);
    if (insets.top() == top) return;
    insets.setTop(top);
    layout->setContentsMargins(insets);
  }

  QPointer<QWidget> host_;
  QPointer<QWidget> overlay_;
  QPointer<QScrollArea> scroll_;
  int gap_;
  int givenTop_;  // the host's top inset as its screen set it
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

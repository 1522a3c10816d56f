#include "ui/elements.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "ui/placement.h"
#include "ui/stacks.h"
#include "ui/unplaced.h"

namespace zanfo::ui {
namespace {

// A scroll view scrolls vertically: it is never narrower than what its content needs across,
// so the window's minimum size accounts for what lies inside it. A width set from outside
// (a fixed-width pane) still wins, and the content then scrolls sideways as well.
class ScrollView final : public QScrollArea {
 public:
  QSize minimumSizeHint() const override {
    QSize least = QScrollArea::minimumSizeHint();
    if (const QWidget* content = widget()) {
      const int across = content->minimumSizeHint().expandedTo(content->minimumSize()).width() +
                         verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
      least.setWidth(std::max(least.width(), across));
    }
    return least;
  }
};

// What bringIntoView leaves above and below the widget where the view has the room, so that
// it does not stand flush against the view's edge.
constexpr int kRoomAround = 8;

}  // namespace

Widget scrollView() {
  auto* scroll = detail::adoptUnplaced(new ScrollView());
  scroll->setFrameShape(QFrame::NoFrame);
  // Without a background of its own the view shows what lies behind it (the screen), not the
  // toolkit's grey window colour.
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return scroll;
}

void bringIntoView(const Widget& widget) {
  if (!widget || !widget->isVisible()) return;
  // A new text or a widget just shown has only asked for its place so far.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (QWidget* outer = widget->parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
    auto* scroll = qobject_cast<QScrollArea*>(outer);
    if (scroll != nullptr && scroll->widget() != nullptr &&
        scroll->widget()->isAncestorOf(widget)) {
      scroll->ensureWidgetVisible(widget, 0, kRoomAround);
    }
  }
}

void setScrollContent(const Widget& scroll, const Widget& content) {
  if (qobject_cast<QScrollArea*>(scroll.data()) != nullptr) addChild(scroll, content);
}

Widget image(const std::string& path) {
  auto* widget = detail::adoptUnplaced(new QLabel());
  QPixmap picture;
  if (picture.load(QString::fromStdString(path))) widget->setPixmap(picture);
  widget->setScaledContents(true);
  return widget;
}

Widget spacer() {
  auto* widget = detail::adoptUnplaced(new QWidget());
  detail::setKind(widget, detail::Kind::kSpacer);
  widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return widget;
}

Widget divider() {
  auto* line = detail::adoptUnplaced(new QFrame());
  detail::setKind(line, detail::Kind::kDivider);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

Widget adopt(std::unique_ptr<QWidget> widget) {
  if (!widget) return {};
  return detail::adoptUnplaced(widget.release());
}

}  // namespace zanfo::ui

#include "ui/elements.h"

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

}  // namespace

Widget scrollView() {
  auto* scroll = detail::adoptUnplaced(new ScrollView());
  scroll->setFrameShape(QFrame::NoFrame);
  // A click gives the view the keys that scroll it, but Tab never stops at it: nothing there
  // would show the focus.
  scroll->setFocusPolicy(Qt::ClickFocus);
  // Without a background of its own the view shows what lies behind it (the screen), not the
  // toolkit's grey window colour.
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return scroll;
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

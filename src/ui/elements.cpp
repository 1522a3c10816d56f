#include "ui/elements.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

#include "ui/placement.h"
#include "ui/stacks.h"
#include "ui/unplaced.h"

namespace zanfo::ui {

Widget scrollView() {
  auto* scroll = detail::adoptUnplaced(new QScrollArea());
  scroll->setFrameShape(QFrame::NoFrame);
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

#include "ui/stack_widget.h"

#include <QFrame>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <optional>

#include "ui/focus_handover.h"
#include "ui/placement.h"
#include "ui/style_state.h"
#include "ui/widget.h"

namespace zanfo::ui::detail {
namespace {

void emptyLayout(QBoxLayout* layout) {
  while (std::unique_ptr<QLayoutItem> item{layout->takeAt(0)}) {
  }
}

std::optional<int> huggingOf(const QWidget* widget) {
  bool ok = false;
  const int value = widget->property(kHuggingProperty).toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

StackWidget::StackWidget(Qt::Orientation orientation, int spacing)
    : orientation_(orientation),
      crossAttribute_(orientation == Qt::Vertical ? alignment::kLeading : alignment::kCenterY),
      distribution_(distribution::kGravityAreas),
      layout_(new QBoxLayout(
          orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this)) {
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(std::max(0, spacing));
  rebuildLayout();
}

void StackWidget::append(QWidget* child) {
  if (child == nullptr || child == this || child->isAncestorOf(this)) return;
  const bool hiddenOnPurpose =
      child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
  if (StackWidget* previous = stackOf(child)) previous->take(child);
  items_.emplace_back(child);
  if (spacesBetween()) {
    child->setParent(this);
    rebuildLayout();
  } else {
    const Placement placement = placementOf(child);
    const int index = layout_->count() - (packsAtStart() ? 1 : 0);
    layout_->insertWidget(index, child, placement.stretch, placement.alignment);
  }
  // Shown at once rather than by Qt's queued show, so a child added during a wait in place
  // (when no event is dispatched) appears with the next repaint. Showing a child lays its
  // visible stack out again; with the layout off meanwhile, filling a long list stays linear
  // and the stack is laid out once, when the layout request is handled.
  if (!hiddenOnPurpose) {
    layout_->setEnabled(false);
    child->show();
    layout_->setEnabled(true);
    layout_->invalidate();
  }
}

void StackWidget::take(QWidget* child) {
  layout_->removeWidget(child);
  std::erase(items_, QPointer<QWidget>(child));
}

void StackWidget::clear() {
  std::vector<QPointer<QWidget>> dropped;
  dropped.swap(items_);
  for (const QPointer<QWidget>& child : dropped) {
    if (!child) continue;
    moveFocusOutOf(child);
    layout_->removeWidget(child);
    child->hide();
    child->deleteLater();
  }
  rebuildLayout();
}

std::vector<QWidget*> StackWidget::items() const {
  std::vector<QWidget*> live;
  for (const QPointer<QWidget>& child : items_) {
    if (child) live.push_back(child);
  }
  return live;
}

void StackWidget::setCrossAlignment(int nsLayoutAttribute) {
  crossAttribute_ = nsLayoutAttribute;
  rebuildLayout();
}

void StackWidget::setDistribution(int nsStackViewDistribution) {
  if (nsStackViewDistribution < distribution::kGravityAreas ||
      nsStackViewDistribution > distribution::kEqualCentering) {
    return;
  }
  distribution_ = nsStackViewDistribution;
  rebuildLayout();
}

void StackWidget::setInsets(int top, int left, int bottom, int right) {
  layout_->setContentsMargins(left, top, right, bottom);
}

void StackWidget::childPlacementChanged(QWidget* child) {
  if (spacesBetween() || distribution_ == distribution::kFillProportionally) {
    rebuildLayout();
    return;
  }
  const Placement placement = placementOf(child);
  layout_->setStretchFactor(child, placement.stretch);
  layout_->setAlignment(child, placement.alignment);
}

void StackWidget::paintEvent(QPaintEvent* /*event*/) {
  const StyleState* style = findStyle(this);
  if (style == nullptr || std::holds_alternative<std::monostate>(style->background)) return;
  const QRectF area = rect();
  QBrush brush;
  if (const auto* color = std::get_if<QColor>(&style->background)) {
    brush = QBrush(*color);
  } else if (const auto* gradient = std::get_if<Gradient>(&style->background)) {
    QLinearGradient fill(area.topLeft(),
                         gradient->horizontal ? area.topRight() : area.bottomLeft());
    fill.setColorAt(0, gradient->from);
    fill.setColorAt(1, gradient->to);
    brush = QBrush(fill);
  }
  const double radius =
      std::min({style->cornerRadius.value_or(0.0), area.width() / 2, area.height() / 2});
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(brush);
  painter.drawRoundedRect(area, radius, radius);
}

StackWidget::Placement StackWidget::placementOf(QWidget* child) {
  const Kind kind = kindOf(child);
  if (auto* frame = qobject_cast<QFrame*>(child); frame != nullptr && kind == Kind::kDivider) {
    frame->setFrameShape(isVertical() ? QFrame::HLine : QFrame::VLine);
  }
  const bool matchesAlong =
      child->property(isVertical() ? kMatchHeightProperty : kMatchWidthProperty).toBool();
  const bool matchesAcross =
      child->property(isVertical() ? kMatchWidthProperty : kMatchHeightProperty).toBool();

  Placement placement;
  bool keepsOwnSize = false;
  if (distribution_ == distribution::kFillEqually) {
    setMainPolicy(child, QSizePolicy::Ignored);
    placement.stretch = 1;
  } else if (distribution_ == distribution::kFillProportionally) {
    const QSize hint = child->sizeHint();
    setMainPolicy(child, QSizePolicy::Ignored);
    placement.stretch = std::max(1, isVertical() ? hint.height() : hint.width());
  } else {
    const std::optional<int> hugging = huggingOf(child);
    const bool stretches =
        kind == Kind::kSpacer || matchesAlong || (hugging && *hugging < kHuggingDefault);
    if (stretches) {
      setMainPolicy(child, QSizePolicy::Expanding);
    } else if (hugging) {
      setMainPolicy(child, QSizePolicy::Preferred);
    }
    // Widgets that grow by nature (scroll views, fields along a row) take the free room ahead
    // of the start-packing spacer, as do those asked to stretch.
    const QSizePolicy policy = child->sizePolicy();
    const auto mainPolicy = isVertical() ? policy.verticalPolicy() : policy.horizontalPolicy();
    const bool growsByNature = !hugging && (mainPolicy & QSizePolicy::ExpandFlag) != 0;
    placement.stretch = (stretches || growsByNature) ? 1 : 0;
    // Hugging kHuggingHigh keeps a widget at its own size. A stack inside would otherwise grow
    // with the spacer that packs its own children, sharing the free room with this stack's
    // spacer; held at its start, it takes only the size of its content.
    keepsOwnSize = hugging && *hugging >= kHuggingHigh;
  }

  // Dividers and fields have no width of their own; they span a vertical stack.
  const bool fillsAcross =
      matchesAcross || kind == Kind::kDivider || (kind == Kind::kField && isVertical());
  placement.alignment = fillsAcross ? Qt::Alignment{} : crossAlignment();
  if (keepsOwnSize) placement.alignment |= isVertical() ? Qt::AlignTop : Qt::AlignLeft;
  return placement;
}

Qt::Alignment StackWidget::crossAlignment() const {
  if (isVertical()) {
    switch (crossAttribute_) {
      case alignment::kNotAnAttribute:
      case alignment::kWidth:
        return {};
      case alignment::kRight:
      case alignment::kTrailing:
        return Qt::AlignRight;
      case alignment::kCenterX:
        return Qt::AlignHCenter;
      default:  // leading, left, or an attribute of the other axis
        return Qt::AlignLeft;
    }
  }
  switch (crossAttribute_) {
    case alignment::kNotAnAttribute:
    case alignment::kHeight:
      return {};
    case alignment::kTop:
    case alignment::kFirstBaseline:
      return Qt::AlignTop;
    case alignment::kBottom:
    case alignment::kLastBaseline:
      return Qt::AlignBottom;
    default:  // centre, or an attribute of the other axis
      return Qt::AlignVCenter;
  }
}

void StackWidget::setMainPolicy(QWidget* child, QSizePolicy::Policy policy) const {
  QSizePolicy sizePolicy = child->sizePolicy();
  if (isVertical()) {
    sizePolicy.setVerticalPolicy(policy);
  } else {
    sizePolicy.setHorizontalPolicy(policy);
  }
  child->setSizePolicy(sizePolicy);
}

bool StackWidget::packsAtStart() const {
  return distribution_ == distribution::kGravityAreas;
}

bool StackWidget::spacesBetween() const {
  return distribution_ == distribution::kEqualSpacing ||
         distribution_ == distribution::kEqualCentering;
}

void StackWidget::dropDeadItems() {
  std::erase(items_, QPointer<QWidget>());
}

void StackWidget::rebuildLayout() {
  emptyLayout(layout_);
  dropDeadItems();
  bool first = true;
  for (const QPointer<QWidget>& child : items_) {
    if (spacesBetween() && !first) layout_->addStretch(1);
    const Placement placement = placementOf(child);
    layout_->addWidget(child, placement.stretch, placement.alignment);
    first = false;
  }
  if (packsAtStart()) layout_->addStretch(0);
}

StackWidget* stackOf(QWidget* widget) {
  if (widget == nullptr) return nullptr;
  auto* stack = qobject_cast<StackWidget*>(widget->parentWidget());
  if (stack == nullptr) return nullptr;
  const auto items = stack->items();
  return std::find(items.begin(), items.end(), widget) != items.end() ? stack : nullptr;
}

}  // namespace zanfo::ui::detail

#include "screens/workspace/lazy_card_list.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <limits>
#include <vector>

#include "ui/focus_handover.h"

namespace zanfo::workspace {
namespace {

// Without a scroll view around it the list takes a window's height as its view.
constexpr int kViewWithoutScrollArea = 750;
// What is visible is built at once; a view's height beyond it in both directions is built
// while the event loop is idle, so that scrolling on finds it ready; cards more than two views
// away are dropped.
constexpr double kBuildWhenIdle = 1.0;
constexpr double kKeepAround = 2.0;

std::vector<int> estimates(std::int64_t count, const LazyCardList::Estimator& estimate) {
  std::vector<int> heights(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  for (std::size_t i = 0; i < heights.size(); ++i) {
    heights[i] = std::max(0, estimate(static_cast<std::int64_t>(i)));
  }
  return heights;
}

// The height the card's own layout asks for, with the style sheets it will be drawn with.
int naturalHeight(QWidget* card) {
  card->ensurePolished();
  return std::max(0, card->sizeHint().height());
}

int clampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, QWIDGETSIZE_MAX));
}

}  // namespace

LazyCardList::LazyCardList(std::int64_t count, int gap, const Estimator& estimateHeight,
                           Builder build)
    : offsets_(estimates(count, estimateHeight), gap), build_(std::move(build)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  applyTotalHeight();
  idleBuild_.setSingleShot(true);
  idleBuild_.setInterval(0);
  connect(&idleBuild_, &QTimer::timeout, this, [this] { buildOneAhead(); });
}

QSize LazyCardList::sizeHint() const {
  return {0, clampToInt(offsets_.total())};
}

QSize LazyCardList::minimumSizeHint() const {
  return sizeHint();
}

ui::Widget LazyCardList::cardAt(std::int64_t index) {
  if (index < 0 || index >= count()) return {};
  if (build(index)) applyTotalHeight();
  placeCards();
  return built_.at(index);
}

std::vector<std::pair<std::int64_t, QWidget*>> LazyCardList::builtItems() const {
  std::vector<std::pair<std::int64_t, QWidget*>> items;
  items.reserve(built_.size());
  for (const auto& [index, card] : built_) {
    if (card) items.emplace_back(index, card.data());
  }
  return items;
}

QWidget* LazyCardList::buildItemForFocus(std::int64_t index) {
  if (index < 0 || index >= count()) return nullptr;
  // Held before it is built: the height it corrects resizes the list, which drops what lies far
  // from the view.
  heldForFocus_ = index;
  return cardAt(index);
}

bool LazyCardList::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
      attachToScrollArea();
      updateVisibleCards();
      break;
    case QEvent::Move:
      updateVisibleCards();
      break;
    default:
      break;
  }
  return handled;
}

bool LazyCardList::eventFilter(QObject* watched, QEvent* event) {
  if (scrollArea_ && watched == scrollArea_->viewport() && event->type() == QEvent::Resize) {
    updateVisibleCards();
  } else if (event->type() == QEvent::LayoutRequest) {
    // A card's content changed its size (a confirmation shown, a text replaced).
    const std::int64_t index = indexOf(watched);
    if (index >= 0 && remeasure(index, static_cast<QWidget*>(watched))) {
      applyTotalHeight();
      placeCards();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void LazyCardList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeCards();
  updateVisibleCards();
}

void LazyCardList::attachToScrollArea() {
  QAbstractScrollArea* found = nullptr;
  for (QWidget* ancestor = parentWidget(); ancestor != nullptr;
       ancestor = ancestor->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(ancestor)) {
      found = area;
      break;
    }
  }
  if (found == scrollArea_) return;
  if (scrollArea_) scrollArea_->viewport()->removeEventFilter(this);
  disconnect(scrollConnection_);
  scrollArea_ = found;
  if (!scrollArea_) return;
  scrollArea_->viewport()->installEventFilter(this);
  scrollConnection_ = connect(scrollArea_->verticalScrollBar(), &QScrollBar::valueChanged, this,
                              [this] { updateVisibleCards(); });
}

LazyCardList::Span LazyCardList::visibleSpan() const {
  if (scrollArea_) {
    QWidget* viewport = scrollArea_->viewport();
    if (viewport->isAncestorOf(this) && viewport->height() > 0) {
      const std::int64_t top = mapFrom(viewport, QPoint(0, 0)).y();
      return {top, top + viewport->height()};
    }
  }
  const QWidget* top = window();
  const int height = top != nullptr && top->height() > 0 ? top->height() : kViewWithoutScrollArea;
  return {0, height};
}

void LazyCardList::updateVisibleCards() {
  if (updating_ || count() == 0 || width() <= 0) return;
  updating_ = true;
  // Building corrects estimated heights, which moves the cards below; a few passes settle it.
  for (int pass = 0; pass < 4; ++pass) {
    const Span view = visibleSpan();
    const std::int64_t viewHeight = std::max<std::int64_t>(view.bottom - view.top, 1);
    const auto keep = static_cast<std::int64_t>(kKeepAround * viewHeight);
    if (view.bottom < 0 || view.top > offsets_.total()) break;

    const std::int64_t first = offsets_.rowAt(view.top);
    const std::int64_t last = offsets_.rowAt(view.bottom - 1);
    bool moved = false;
    for (std::int64_t i = first; i <= last; ++i)
      moved = build(i) || moved;

    const std::int64_t keepFirst = offsets_.rowAt(view.top - keep);
    const std::int64_t keepLast = offsets_.rowAt(view.bottom + keep);
    // A card built for the focus stays until the view comes near it; then it is as any other.
    if (heldForFocus_ >= keepFirst && heldForFocus_ <= keepLast) heldForFocus_ = -1;
    std::vector<std::int64_t> far;
    for (const auto& [index, card] : built_) {
      if ((index < keepFirst || index > keepLast) && index != heldForFocus_) far.push_back(index);
    }
    for (const std::int64_t index : far)
      drop(index);

    if (moved) applyTotalHeight();
    placeCards();
    if (!moved) break;
  }
  updating_ = false;
  idleBuild_.start();
}

void LazyCardList::buildOneAhead() {
  if (updating_ || count() == 0 || width() <= 0) return;
  const Span view = visibleSpan();
  const std::int64_t viewHeight = std::max<std::int64_t>(view.bottom - view.top, 1);
  const auto reach = static_cast<std::int64_t>(kBuildWhenIdle * viewHeight);
  // Below the view first (the usual way of reading), then above it.
  const std::int64_t below = offsets_.rowAt(view.bottom);
  const std::int64_t belowEnd = offsets_.rowAt(view.bottom + reach);
  const std::int64_t above = offsets_.rowAt(view.top);
  const std::int64_t aboveEnd = offsets_.rowAt(view.top - reach);
  std::int64_t missing = -1;
  for (std::int64_t i = below; i <= belowEnd && missing < 0; ++i) {
    if (!built_.contains(i)) missing = i;
  }
  for (std::int64_t i = above; i >= aboveEnd && missing < 0; --i) {
    if (!built_.contains(i)) missing = i;
  }
  if (missing < 0) return;
  if (build(missing)) {
    applyTotalHeight();
    placeCards();
  }
  idleBuild_.start();
}

bool LazyCardList::build(std::int64_t index) {
  if (auto found = built_.find(index); found != built_.end()) {
    if (found->second) return false;
    built_.erase(found);
  }
  ui::Widget card = build_(index);
  if (!card) card = new QWidget();
  card->setParent(this);
  card->installEventFilter(this);
  built_.emplace(index, card);
  const bool changed = remeasure(index, card);
  card->setGeometry(0, clampToInt(offsets_.top(index)), width(), offsets_.height(index));
  card->show();
  return changed;
}

bool LazyCardList::remeasure(std::int64_t index, QWidget* card) {
  const int height = naturalHeight(card);
  if (height == offsets_.height(index)) return false;
  offsets_.setHeight(index, height);
  return true;
}

void LazyCardList::drop(std::int64_t index) {
  const auto found = built_.find(index);
  if (found == built_.end()) return;
  if (QWidget* card = found->second) {
    card->removeEventFilter(this);
    // A focus left in the card would pass to a card still near the view, which the scroll view
    // would scroll back to while the user scrolls away.
    ui::moveFocusOutOf(card);
    card->hide();
    // Later, not now: the card may be the sender of the event being handled.
    card->deleteLater();
  }
  built_.erase(found);
}

void LazyCardList::placeCards() {
  for (const auto& [index, card] : built_) {
    if (!card) continue;
    const QRect place(0, clampToInt(offsets_.top(index)), width(), offsets_.height(index));
    if (card->geometry() != place) card->setGeometry(place);
  }
}

void LazyCardList::applyTotalHeight() {
  const int total = clampToInt(offsets_.total());
  if (minimumHeight() == total && maximumHeight() == total) return;
  setFixedHeight(total);
  updateGeometry();
}

std::int64_t LazyCardList::indexOf(const QObject* card) const {
  for (const auto& [index, built] : built_) {
    if (built == card) return index;
  }
  return -1;
}

}  // namespace zanfo::workspace

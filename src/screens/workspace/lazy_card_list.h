#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>

#include "screens/workspace/row_offsets.h"
#include "ui/reading_order.h"
#include "ui/widget.h"

namespace zanfo::workspace {

// A vertical list of cards that builds each card only while it is in or near the visible part
// of the scroll view around it, and drops cards that have scrolled far away. The cards just
// beyond the view are built ahead, one per pass of the event loop while it is idle, so that
// scrolling on finds them ready. The list is as
// tall as all its cards together (a card not built yet counts with its estimated height, which
// building corrects), so the scroll bar reads as if every card were there; a card looks the same
// whenever it is built, as the builder makes it from the same values each time.
//
// Cards stand `gap` points apart, span the list's width and keep the order of their indexes.
// Tab reads them in that order, and reaches the cards not built yet (see ItemsBuiltOnDemand).
class LazyCardList final : public QWidget, public ui::ItemsBuiltOnDemand {
  Q_OBJECT

 public:
  using Builder = std::function<ui::Widget(std::int64_t index)>;
  using Estimator = std::function<int(std::int64_t index)>;

  LazyCardList(std::int64_t count, int gap, const Estimator& estimateHeight, Builder build);

  std::int64_t count() const { return offsets_.count(); }

  // The card at `index`, built now when it is not; it stays until it scrolls far away.
  ui::Widget cardAt(std::int64_t index);

  // How many cards exist right now.
  std::int64_t builtCount() const { return static_cast<std::int64_t>(built_.size()); }

  // The card's top edge in the list.
  std::int64_t cardTop(std::int64_t index) const { return offsets_.top(index); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Builds what has come into view and drops what has gone far out of it.
  void updateVisibleCards();

  std::int64_t itemCount() const override { return count(); }
  std::vector<std::pair<std::int64_t, QWidget*>> builtItems() const override;
  QWidget* buildItemForFocus(std::int64_t index) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Span {
    std::int64_t top = 0;
    std::int64_t bottom = 0;
  };

  void attachToScrollArea();
  // Builds the nearest missing card within a view's height of the visible part, if any, and
  // asks for another pass.
  void buildOneAhead();
  Span visibleSpan() const;
  // Answers whether the card's height differed from what the list had counted.
  bool build(std::int64_t index);
  bool remeasure(std::int64_t index, QWidget* card);
  void drop(std::int64_t index);
  void placeCards();
  void applyTotalHeight();
  std::int64_t indexOf(const QObject* card) const;

  RowOffsets offsets_;
  Builder build_;
  std::map<std::int64_t, QPointer<QWidget>> built_;
  QPointer<QAbstractScrollArea> scrollArea_;
  QMetaObject::Connection scrollConnection_;
  QTimer idleBuild_;
  bool updating_ = false;
  // The card built for the keyboard focus far from the view, kept until the view comes near
  // it; -1 for none.
  std::int64_t heldForFocus_ = -1;
};

}  // namespace zanfo::workspace

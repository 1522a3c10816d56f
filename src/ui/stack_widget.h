#pragma once

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace zanfo::ui::detail {

// A vertical or horizontal stack of child widgets with AppKit-like alignment, distribution
// and content hugging, laid out by a QBoxLayout that the stack rebuilds from its own list.
class StackWidget final : public QWidget {
  Q_OBJECT

 public:
  StackWidget(Qt::Orientation orientation, int spacing);

  Qt::Orientation orientation() const { return orientation_; }
  bool isVertical() const { return orientation_ == Qt::Vertical; }

  // Takes the child from wherever it was and places it last. A child that was hidden on
  // purpose stays hidden.
  void append(QWidget* child);

  // Takes the child out of the stack without deleting it.
  void take(QWidget* child);

  // Drops every child. Children are hidden and leave the layout at once, but are deleted only
  // when control is back in the event loop, so an action running in one of them may finish.
  // A keyboard focus in a child first goes to the nearest ancestor that takes it.
  void clear();

  // The children in their order, hidden ones included; never the ones cleared.
  std::vector<QWidget*> items() const;

  void setCrossAlignment(int nsLayoutAttribute);
  void setDistribution(int nsStackViewDistribution);
  int distribution() const { return distribution_; }
  void setInsets(int top, int left, int bottom, int right);

  // Applies a child's hugging or parent matching again after it changed.
  void childPlacementChanged(QWidget* child);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Placement {
    int stretch = 0;
    Qt::Alignment alignment;
  };

  Placement placementOf(QWidget* child);
  Qt::Alignment crossAlignment() const;
  void setMainPolicy(QWidget* child, QSizePolicy::Policy policy) const;
  void rebuildLayout();
  bool packsAtStart() const;
  bool spacesBetween() const;
  void dropDeadItems();

  Qt::Orientation orientation_;
  int crossAttribute_;
  int distribution_;
  QBoxLayout* layout_;  // owned by this widget through Qt's parent tree
  std::vector<QPointer<QWidget>> items_;
};

// The stack a widget is an item of, or null.
StackWidget* stackOf(QWidget* widget);

}  // namespace zanfo::ui::detail

#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/widget.h"

// Tab and Shift+Tab move the keyboard focus in the order a reader meets the widgets of the
// window, not in the order they were made or placed: a stack's children in their order (a
// horizontal stack's from left to right), then whatever lies over the stack; a scroll view's
// content; a list's items built on demand in item order (see ItemsBuiltOnDemand); the children
// of any other widget in the order they were made.

namespace zanfo::ui {

// A widget whose children stand for the items of a list that it builds on demand (those near
// its view), such as a list of result cards. Tab reads its built items in item order, and reaches
// every item: from the last item built it asks for the next one (backwards, the one before),
// which is built then, and the scroll view around it shows it.
class ItemsBuiltOnDemand {
 public:
  virtual ~ItemsBuiltOnDemand() = default;

  virtual std::int64_t itemCount() const = 0;
  // The items that exist now, in item order, each with its index.
  virtual std::vector<std::pair<std::int64_t, QWidget*>> builtItems() const = 0;
  // The item at `index`, built now when it is not; it stays, even far from the view, until the
  // view has come near it, so that the focus can be given to it and shown.
  virtual QWidget* buildItemForFocus(std::int64_t index) = 0;
};

// Tab reaches `followers`, in their order, right after `anchor` and what it holds, wherever
// they stand in the layout: what a button opens is read after that button. A follower stands at
// its own place again once its anchor is gone.
void readRightAfter(const Widget& anchor, const std::vector<Widget>& followers);

}  // namespace zanfo::ui

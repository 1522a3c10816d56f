#pragma once

#include <vector>

#include "ui/widget.h"

// Tab and Shift+Tab move the keyboard focus in the order a reader meets the widgets of the
// window, not in the order they were made or placed: a stack's children in their order (a
// horizontal stack's from left to right), then whatever lies over the stack; a scroll view's
// content; the children of any other widget in the order they were made.

namespace zanfo::ui {

// Tab reaches `followers`, in their order, right after `anchor` and what it holds, wherever
// they stand in the layout: what a button opens is read after that button. A follower stands at
// its own place again once its anchor is gone.
void readRightAfter(const Widget& anchor, const std::vector<Widget>& followers);

}  // namespace zanfo::ui

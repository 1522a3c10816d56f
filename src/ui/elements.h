#pragma once

#include <memory>
#include <string>

#include "ui/widget.h"

namespace zanfo::ui {

// A new vertical scroll view; addChild (or setScrollContent) gives it its content, which
// always spans the view's width and scrolls vertically when it is taller than the view. The
// view is never narrower than its content's least width unless given a width, and without a
// background colour of its own it shows what lies behind it. A click gives it the keyboard
// focus (its keys scroll it); Tab does not stop at it.
Widget scrollView();
void setScrollContent(const Widget& scroll, const Widget& content);

// An image read from `path` (relative paths to the working directory). A file that cannot be
// read gives an empty image widget; its size is what setWidth and setHeight make it, and the
// picture is scaled to fill it.
Widget image(const std::string& path);

// A widget that takes the free room along its stack.
Widget spacer();

// A thin line across a stack: horizontal in a vertical stack, vertical in a horizontal one.
Widget divider();

// Hands a widget made elsewhere (a native editor view) to the toolkit, to be placed like any
// other; it then belongs to the container it is added to.
Widget adopt(std::unique_ptr<QWidget> widget);

}  // namespace zanfo::ui

#pragma once

#include <vector>

#include "ui/widget.h"

namespace zanfo::ui {

// A new, empty stack whose children stand `spacing` points apart. A vertical stack keeps its
// children at its leading edge, a horizontal one centres them vertically; both pack them at
// their start (AppKit's gravity areas) until a distribution is set.
Widget verticalStack(double spacing);
Widget horizontalStack(double spacing);

// Places `child` last in `container` (a stack, or a scroll view, whose content it becomes).
// A child hidden before stays hidden and takes no room until it is shown.
void addChild(const Widget& container, const Widget& child);

// Drops every child of the container, with their actions. Safe from an action of one of those
// children: the children leave the layout at once and are deleted only once control is back
// in the event loop, so the running action and the values it holds stay alive until it
// returns. A keyboard focus in a child goes to the nearest ancestor that takes it (see
// moveFocusOutOf), so nothing scrolls to a widget the user did not move to.
void removeAllChildren(const Widget& container);

// The container's current children in order (a scroll view's content), hidden ones included.
std::vector<Widget> childrenOf(const Widget& container);

// Alignment across the stack's axis, in AppKit's NSLayoutAttribute numbers (see
// ui::alignment); 0 and width/height make the children fill the cross axis.
void setStackAlignment(const Widget& stack, int nsLayoutAttribute);

// Distribution along the stack's axis, in AppKit's NSStackViewDistribution numbers (see
// ui::distribution). Other numbers are ignored.
void setStackDistribution(const Widget& stack, int nsStackViewDistribution);

}  // namespace zanfo::ui

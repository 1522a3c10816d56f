#pragma once

#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

namespace zanfo::test_support {

// What a user would see wrong in the laid-out widgets under `root`, one line per fault, empty
// when there is none. Only widgets shown in `root` count:
// - a label that keeps its whole text but is narrower or lower than that text, or a wrapped
//   label lower than its lines;
// - a button narrower or lower than its title needs;
// - a child of a stack that reaches out of the stack or overlaps another child of it;
// - a widget that reaches past the right or bottom edge of `root` (the content of a scroll
//   view may run below the view, which scrolls, but not past its side);
// - a scroll view that has to scroll sideways.
std::vector<std::string> layoutFaults(const QWidget& root);

// Whether a label shows every line of its text: its content is as tall as the lines the whole
// text takes at its width, wrapped as a reader's eye would (between words, and inside a word
// longer than a line), measured here apart from the label's own reckoning.
bool showsAllItsLines(const QWidget& label);

// The widget's rectangle in `root`'s coordinates.
QRect placeIn(const QWidget& widget, const QWidget& root);

// Lays out and paints what is pending, as the event loop does between user actions.
void settleLayout();

}  // namespace zanfo::test_support

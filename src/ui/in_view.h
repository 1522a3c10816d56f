#pragma once

#include <QScrollArea>
#include <QWidget>
#include <vector>

namespace zanfo::ui::detail {

// Lays out now what waits to be laid out, so that places and scroll ranges read as the screen
// will show them.
void settleLayouts();

// Whether the widget is shown and stands whole where the user sees it: inside what every scroll
// view around it shows, and inside its window. Judged on the widget itself, not on the
// containers between, which only place it.
bool showsWhole(const QWidget& widget);

// The scroll views whose content is the widget or holds it, innermost first.
std::vector<QScrollArea*> scrollViewsAround(const QWidget& widget);

// Scrolls each scroll view around the widget as little as brings the widget whole into view;
// one it shows whole already does not move.
void scrollIntoView(QWidget& widget);

}  // namespace zanfo::ui::detail

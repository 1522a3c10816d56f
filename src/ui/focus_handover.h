#pragma once

#include <vector>

#include "ui/widget.h"

namespace zanfo::ui {

// Asked just before `leaving` is hidden or dropped. When the keyboard focus lies in it, the focus
// goes to its nearest shown ancestor that takes focus, such as the scroll view around a list.
// Left to Qt, it would pass to the next widget in the tab order, and the scroll view would scroll
// that one into view: a click on a button that removes its own card moved the list under the
// pointer. Focusing an ancestor scrolls nothing. Without such an ancestor the focus passes on as
// Qt passes it: no scroll view holds `leaving` then, since a scroll view takes focus.
void moveFocusOutOf(const Widget& leaving);

// Asked just before `leaving` is hidden or dropped where the next step of the user lies
// elsewhere, which then takes the focus (see focusFirstInView and focusFirstStopInView). When
// the window's focus lies in it, the window keeps none for now: left to Qt, the focus would pass
// to the next widget in the tab order, and a scroll view would scroll that into view.
void dropFocusFrom(const Widget& leaving);

// Asked just before `leaving` (the buttons of a question that `asker` put) are hidden: when the
// keyboard focus lies in any of them, it goes back to `asker` when that shows whole, else out of
// them as moveFocusOutOf moves it. Left to Qt, it would pass to the next widget in the tab order,
// and the scroll view would scroll that one into view.
void returnFocusTo(const Widget& asker, const std::vector<Widget>& leaving);

// Whether the keyboard focus of the widget's window lies in the widget or in something it holds.
// The window keeps its focus while it is not active (a question over it, no window manager to
// make it active again): the keys go there once it is.
bool holdsFocus(const Widget& widget);

// Gives the keyboard focus to the first of `candidates` that takes it and shows whole where
// it stands now (inside every scroll view around it), once pending layouts are done. Nothing
// scrolls. Answers false, and leaves the focus where it is, when none does.
bool focusFirstInView(const std::vector<Widget>& candidates);

// Gives the keyboard focus to the first Tab stop inside `container`, in reading order, that
// shows whole where it stands now, once pending layouts are done. Nothing scrolls. Answers false,
// and leaves the focus where it is, when none does.
bool focusFirstStopInView(const Widget& container);

}  // namespace zanfo::ui

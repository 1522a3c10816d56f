#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

// What a text that takes the room it needs may take, and when: a message never moves what lies
// under a pointer that presses, and never takes room that the rest of its stack needs.

namespace zanfo::ui::detail {

// Whether a mouse button is held down now: what lies under the pointer must stay there until it
// is released, or the release lands elsewhere and the press is no click.
bool pointerPressed();

// Calls `released` once every mouse button is up again, after the release has reached the
// widget it is for, unless `owner` is gone by then. Each call asks for one call back.
void whenPointerReleased(QObject& owner, std::function<void()> released);

// The height that the vertical stack holding `widget` can spare: its height less what each of
// its shown children needs at least and the spacing between them, `widget` counted at
// `widgetLeast`. 0 outside a vertical stack, and never less than 0.
int spareHeightAround(const QWidget& widget, int widgetLeast);

}  // namespace zanfo::ui::detail

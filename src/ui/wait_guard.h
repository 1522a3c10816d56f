#pragma once

#include <QEvent>
#include <functional>

#include "ui/widget.h"

class QObject;

namespace zanfo::ui {

// Makes waits in place safe for a user: while one lasts, the window system's events are taken
// in (so the window repaints and a close is noticed), every input event is dropped, so that
// nothing the user clicked or typed meanwhile is carried out afterwards on a screen that has
// changed, and timer events are held back until the wait is over. A close of the application
// window, the Quit shortcut (quitKeys()) or the platform's quit request calls `onQuit`, which is
// meant to end the program and not return. The pointer shows the busy cursor while a wait lasts,
// so that the user sees that clicks are not taken.
void installWaitGuard(std::function<void()> onQuit);

// Lets a click on `button` (a press and a release inside it), or Space on it while it holds the
// keyboard focus, end a wait in place as it lasts: the waits under way are given up (they throw
// runtime::WaitAbandoned, see runtime::abandonWaits), and the button's action runs once they are
// over, as a click after the wait would. Only a shown, enabled button takes the click; every
// other input stays dropped.
void letEndWaits(const Widget& button);

// Whether an event of this type is user input (mouse, key, wheel, touch, tablet, gesture,
// shortcut, context menu, input method, drag and drop).
bool isUserInput(QEvent::Type type);

// Whether the event asks to end the application: a close of a main window, the Quit shortcut
// (quitKeys()) or a quit request.
bool asksToQuit(const QObject* receiver, const QEvent* event);

}  // namespace zanfo::ui

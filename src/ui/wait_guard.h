#pragma once

#include <QEvent>
#include <functional>

class QObject;

namespace zanfo::ui {

// Makes waits in place safe for a user: while one lasts, the window system's events are taken
// in (so the window repaints and a close is noticed), every input event is dropped, so that
// nothing the user clicked or typed meanwhile is carried out afterwards on a screen that has
// changed, and timer events are held back until the wait is over. A close of the application
// window, the Quit shortcut or the platform's quit request calls `onQuit`, which is meant to end
// the program and not return.
void installWaitGuard(std::function<void()> onQuit);

// Whether an event of this type is user input (mouse, key, wheel, touch, tablet, gesture,
// shortcut, context menu, input method, drag and drop).
bool isUserInput(QEvent::Type type);

// Whether the event asks to end the application: a close of a main window, the Quit shortcut or
// a quit request.
bool asksToQuit(const QObject* receiver, const QEvent* event);

}  // namespace zanfo::ui

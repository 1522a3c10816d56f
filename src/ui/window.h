#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/widget.h"

namespace zanfo::ui {

// The application window: a top-level widget with a title and a content size in points. The
// caller owns it; it is shown with show(). Tab and Shift+Tab move through it in reading order
// (see ui/reading_order.h).
std::unique_ptr<QWidget> createWindow(const std::string& title, double width, double height);

// Makes `body` the window's only content, filling it. A stack body lays out with the fill
// distribution so that the screen it shows takes the window's height.
void setWindowBody(QWidget& window, const Widget& body);

// Sets the window's minimum size to the largest least size among the screens of its body (the
// body's children, shown or hidden), so that no screen has to squeeze or overlap what it
// shows, and switching screens never needs a larger window. Sizes are those the screens have
// when this is called.
void fitMinimumSizeToScreens(QWidget& window);

// Asks `mayClose` before the window closes; a false answer keeps it open. The application's
// Quit closes its windows first, so a window kept open keeps the application running too.
void guardWindowClose(QWidget& window, std::function<bool()> mayClose);

// The icon of every window of the application; an unreadable file gives no icon.
void setApplicationIcon(const std::string& path);

// Whether the system shows a dark appearance (judged from the palette's window colour).
bool isDarkMode();

// Paints every visible top-level window now, after laying it out again, without dispatching
// any input or timer event: what a wait in place may do so that progress texts show.
void repaintWindowsNow();

// Installs repaintWindowsNow as the run loop's repaint hook for waits in place.
void installWaitRepaint();

}  // namespace zanfo::ui

#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "ui/widget.h"

namespace zanfo::app {

// The record the application window is made from.
struct AppWindowOptions {
  std::string title;
  double width = 0;
  double height = 0;
  std::string icon;
  ui::Widget body;
};

// The window's body: a vertical stack of the three screens, on the screen background, each
// screen as wide as the window (on a handset as high too).
void buildRootStack();

// The options of this application's window: "Zanfo", 1100 by 750, the 512-point logo as its
// icon and the root stack as its body.
AppWindowOptions appWindowOptions();

// Creates the window from the options, with the standard application and Edit menus. Closing
// it, or Quit, asks first when an open document's text was changed. The caller shows it.
std::unique_ptr<QWidget> createAppWindow(const AppWindowOptions& options);

}  // namespace zanfo::app

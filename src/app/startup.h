#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/keychain.h"
#include "shell_state/module_state.h"

namespace zanfo::app {

struct StartupOptions {
  // The platform constant and the system's answers: the build's own, or a test's.
  shell_state::SystemQueries queries;
  // Sets up every module's state once, in the fixed order.
  std::function<void()> setUpModules;
  // Where saved connections keep their full connection strings.
  std::shared_ptr<platform::Keychain> keychain;
  // Shows the window before the session restore, which may wait for a server.
  bool showWindowBeforeRestore = false;
  // The web build's launch setting ZANFO_PAGE_URL: the address its page was served from, which
  // leads the link to the companion server. Absent when not set; other builds ignore it.
  std::optional<std::string> pageAddress;
};

// This build's options: its platform, the palette's dark mode, the module initialisers, the
// Secret Service and the page address the environment gives. Needs a QApplication.
StartupOptions buildStartupOptions();

// Everything of start-up after the runtime: numbers in the C locale, the modules, the module
// state with the saved connections, the widgets of the three screens (built once), the window
// (shown at once when the options say so, else answered unshown), the session restore and the
// "app_launch" event.
// Waits in place drop the user's input from then on, and a close or Quit during one ends the
// program. Main thread only; nothing is reported: a failing step leaves what the screens then
// show.
std::unique_ptr<QWidget> startUp(const StartupOptions& options);

// Shows the window and starts the 8 ms service timer of the run loop.
void showApplication(QWidget& window);

// showApplication, then the run loop until the application quits; then the database clients
// end, and when one would keep the program waiting for its server the program ends at once (see
// endClientsBeforeExit).
void runApplication(QWidget& window);

}  // namespace zanfo::app

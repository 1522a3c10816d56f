#pragma once

#include <QPalette>

#include "shell_state/module_state.h"

namespace zanfo::app {

// The dark-mode answer this platform gives: Qt 6.4 offers no colour-scheme query on Linux, so
// the application palette decides. A palette whose window is darker than its text is a dark
// appearance (1); otherwise 0.
int darkModeOf(const QPalette& palette);

// What start-up asks of the system in this build: the build's platform constant, the device
// idiom (0: no tablets here) and the dark mode of the application palette. Needs a
// QApplication.
shell_state::SystemQueries buildSystemQueries();

}  // namespace zanfo::app

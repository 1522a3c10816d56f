#pragma once

#include "shell_state/operations.h"

namespace zanfo::app {

// Shows the screen `index` names (0 connections, 1 workspace, 2 About) and hides the other
// two. Any other number hides all three. Moving to another screen clears the status line
// (services::hideStatus); showing the screen that is shown changes nothing.
void showScreenNumber(int index);

// Puts the shell's operations (showScreen, showExplorer, hideExplorer) into the slots by which
// the other screens reach them.
void installShellOperations();

}  // namespace zanfo::app

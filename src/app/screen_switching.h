#pragma once

#include "shell_state/operations.h"

namespace zanfo::app {

// Shows the screen `index` names (0 connections, 1 workspace, 2 About) and hides the other
// two; only their hidden states change. Any other number hides all three.
void showScreenNumber(int index);

// Puts the shell's operations (showScreen, showExplorer, hideExplorer) into the slots by which
// the other screens reach them.
void installShellOperations();

}  // namespace zanfo::app

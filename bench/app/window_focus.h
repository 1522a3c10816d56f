#pragma once

#include <sys/types.h>

namespace zanfo::bench {

// Gives the X input focus to the shown top-level window of process `pid` (found by the
// _NET_WM_PID property the toolkit sets), as a window manager does when the user clicks it, so
// the window is the active one. Answers false when there is no such window or no display.
bool focusWindowOf(pid_t pid);

}  // namespace zanfo::bench

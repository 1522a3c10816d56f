#pragma once

namespace zanfo::app {

// Builds the status line (empty, size 12, hidden until the first message) and hands it to the
// connection and workspace screens, whose messages it then shows; and the workspace's own line,
// which shows the same messages while the workspace is shown (the workspace layout places it). In
// the web build it also builds the server status line, which starts in the unavailable state, keeps
// its action in serverStatusCallback and opens the link to the companion server, which reports to
// it.
void buildStatusLines();

// The most lines the workspace's status line shows; a longer message ends in "…" there, and its
// whole text is in the line's tip and on the connections screen's line.
inline constexpr int kWorkspaceStatusLines = 3;

// The height of the workspace's status line at its tallest, insets included: the room the
// window's least size keeps for it.
int tallestWorkspaceStatusLine();

}  // namespace zanfo::app

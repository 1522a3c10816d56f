#pragma once

namespace zanfo::app {

// Builds the status line (empty, size 12, hidden until the first message) and hands it to the
// connection and workspace screens, whose messages it then shows; and the own lines of the
// workspace and of the About screen, which show the same messages while their screen is shown
// (their layouts place them and hand them over with their screens). Every line shows its whole
// message, and no button or field moves when a message of up to three lines comes or goes: the
// connections screen lays its line over the room above its list, the workspace's line keeps the
// room of three lines while hidden, and the About screen's line stands below everything else. A
// longer message takes the lines it needs (the workspace's, those its screen can spare) and
// gives them back after, never while a mouse button is held down. In the web build it also builds
// the server status line, which starts in the unavailable state, keeps its action in
// serverStatusCallback and opens the link to the companion server, which reports to it.
void buildStatusLines();

}  // namespace zanfo::app

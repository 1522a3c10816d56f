#pragma once

namespace zanfo::app {

// "Disconnect": closes the client (a failing close is ignored; the client tells its server
// goodbye on its own thread, so a server that has gone never holds the window), forgets what the
// explorer had loaded, clears the five last-session keys so the next start does not reconnect, and
// shows the connections screen. It also drops the results, the query label and any open document
// editor, so that nothing shown for one server can be deleted or saved on the next. An open
// document with changed text is asked about first; Cancel leaves everything connected. The
// keyboard focus goes to the first card's "Connect" that shows, else "+ New Connection".
void onDisconnectPressed();

}  // namespace zanfo::app

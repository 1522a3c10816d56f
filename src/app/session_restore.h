#pragma once

namespace zanfo::app {

// Reconnects to the last connection, when one is stored, before the window exists: shows
// "Reconnecting...", connects with the full connection string of "lastConnId" (from the
// keychain, read as it reconnects; the stored "lastConnUri", which has no password, when there
// is no item, unless the connection was saved without secrets that only the keychain kept: then
// nothing is sent and the words are secretsMissingRefusal's), as Connect does
// (connections::connectWith), and on success opens the workspace on the connection's databases
// and queries the last collection with "{}". A failed reconnect leaves the connections screen
// with "Reconnect failed: " and the message. Every wait is done in place, so this returns when
// the restore is over; nothing it meets escapes to the caller.
void restoreSession();

}  // namespace zanfo::app

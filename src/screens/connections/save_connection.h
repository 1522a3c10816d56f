#pragma once

#include "screens/connections/connection_widgets.h"

namespace zanfo::connections {

// "Save Connection": builds the connection string from the form (or takes the one given),
// creates the saved connection and keeps the full string in the keychain (outside the web
// build, where the store and "lastConnUri" only ever see storedConnectionString of it), then
// resets the form values, closes the form and rebuilds the list. Whatever is given is kept as
// given, also a string the driver refuses (no scheme, a port of 0 or 99999, a bad option), which
// fails at Connect; a string that is its own secret (wholeStringIsSecret) is stored in the
// keychain only, its host and port taken from the fields. The record's port is the port text
// read by portFromText. When the keychain cannot keep the item, a string with secrets is saved
// without them and the status line says "Saved without the password: the system keychain is
// unavailable (reason)" ("without the connection string" where nothing of it could be stored);
// one without secrets is saved as if nothing had happened. A record that cannot be written, or a
// string that the driver would misread so that a secret went elsewhere (refusalToSave), shows
// "Error saving: " and the reason, keeps the form open, and leaves nothing stored. A successful
// save takes away the message of a failed one.
void onSaveConnectionPressed(const ConnectionFormFields& fields, bool isWeb);

}  // namespace zanfo::connections

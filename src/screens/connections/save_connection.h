#pragma once

#include "screens/connections/connection_widgets.h"

namespace zanfo::connections {

// "Save Connection": builds the connection string from the form (or takes the one given),
// creates the saved connection and keeps the full string in the keychain (outside the web
// build, where the store and "lastConnUri" only ever see it without its secrets), then resets
// the form values, closes the form and rebuilds the list. When the keychain cannot keep the
// item, a string with secrets is saved without them and the status line says "Saved without the
// password: the system keychain is unavailable (reason)"; one without secrets is saved as if
// nothing had happened. A record that cannot be written, or a connection string that the driver
// refuses or would misread (connectionStringRefusal: a raw "@", ":" or "/" in the user name or
// password, options after a "?" with no "/" before it, a raw "&" in a secret option's value or in
// authMechanismProperties, a port outside 1 to 65535, whatever else libmongoc refuses), shows
// "Error saving: " and the reason, keeps the form open, and leaves nothing stored. A successful
// save takes away the message of a failed one.
void onSaveConnectionPressed(const ConnectionFormFields& fields, bool isWeb);

}  // namespace zanfo::connections

#pragma once

#include "screens/connections/connection_widgets.h"

namespace zanfo::connections {

// "Save Connection": builds the connection string from the form (or takes the one given),
// keeps the full string in the keychain (outside the web build, where the store and
// "lastConnUri" only ever see storedConnectionString of it), creates the saved connection, then
// resets the form values, closes the form and rebuilds the list. Whatever is given is kept as
// given, also a string the driver refuses (no scheme, a port of 0 or 99999, a bad option), which
// fails at Connect; a string that is its own secret (wholeStringIsSecret) is stored in the
// keychain only, its record marked so and its host and port taken from the fields. The record's
// port is the port text read by portFromText. When the keychain cannot keep the item, a string
// with secrets is saved without them and the status line says which it lacks, never a value
// ("Saved without the password and the option proxyPassword: the system keychain is unavailable
// (reason)", keptOutOfTheStoredCopy); one without secrets is saved as if nothing had
// happened; one that is its own secret is not saved at all ("Error saving: the system keychain
// is unavailable (reason), and this string's secret cannot be kept apart from it: nothing was
// saved", or where no secret is written in it, "... and this string can only be kept there,
// whole, since Zanfo cannot tell whether a part of it is a secret: nothing was saved"). A record
// that cannot be written, or a string that Save refuses (refusalToSave), shows "Error saving: "
// and the reason, keeps the form open as it was, and leaves nothing stored; where the keychain
// then refuses to remove the item it was given, the words add "; its connection string stays in
// the system keychain (reason)". A successful save takes away the message of a failed one.
void onSaveConnectionPressed(const ConnectionFormFields& fields, bool isWeb);

}  // namespace zanfo::connections

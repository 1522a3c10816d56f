#pragma once

#include <string>
#include <string_view>

// The copies of a connection string that leave the keychain: the one the local store (and
// "lastConnUri") keeps and the one a card shows. Where the program cannot be sure where the
// secrets of a string stand, the whole string is the secret: nothing of it is stored, and its
// card shows bullets.

namespace zanfo::connections {

// Whether the whole of `uri` counts as its secret: a text without a scheme that holds "@" or
// "=" (secretsCannotBeToldApart), or a string with a scheme that libmongoc refuses and that holds
// "@" or "=" after its "://". The program reads a string's parts as the driver does only where
// the driver reads the string; in one it refuses, a password can stand where the program sees a
// database name ("mongodb://CORP/jdoe:S3cret@db.example.com:27017/") or a port
// ("mongodb://alice:7Hunter2/x@db/admin").
bool wholeStringIsSecret(std::string_view uri);

// Whether `uri`, where the driver refuses it, is its own secret: wholeStringIsSecret without
// asking the driver, for a caller that has.
bool isSecretWhereRefused(std::string_view uri);

// The copy of a connection string kept outside the keychain: the empty text where the whole
// string, or the string without its secrets, is its own secret, which the keychain alone keeps;
// else stripPassword of a string with a scheme; any other text unchanged, since it holds neither
// user information nor options. Storing a stored copy again changes nothing.
std::string storedConnectionString(std::string_view uri);

// A saved connection's string as its card shows it: workspace::kSecretMask alone where the
// whole string is the secret, else workspace::maskConnectionString of it.
std::string shownSavedConnectionString(std::string_view uri);

}  // namespace zanfo::connections

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screens/connections/secret_location.h"

// The copies of a connection string that leave the keychain: the one the local store (and
// "lastConnUri") keeps and the one a card shows. Where the program cannot be sure where the
// secrets of a string stand (wholeStringIsSecret, secret_location.h), the whole string is the
// secret: nothing of it is stored, and its card shows bullets.

namespace zanfo::connections {

// The copy of a connection string kept outside the keychain: the empty text where the whole
// string, or the string without its secrets, is its own secret, which the keychain alone keeps;
// else stripPassword of a string with a scheme, which turns TLS on or off as libmongoc reads the
// string written (where taking a secret option away would turn it off, "tls=true" or, beside an
// "ssl=", "ssl=true" or both at its end, as the driver takes them; kept in the keychain alone
// where none serves); any other text unchanged, since it holds neither user information nor
// options. Storing a stored copy again changes nothing.
std::string storedConnectionString(std::string_view uri);

// storedConnectionString for a caller that has located the secrets of `uri` already.
std::string storedConnectionString(std::string_view uri, const SecretsLocation& where);

// What storedConnectionString leaves out of a string that keeps a copy outside the keychain, in
// the words that say so, each once: "the password" (one that is not empty), "the option " and the
// name of each secret option as this program spells it ("the option proxyPassword"), "the
// session token", then "the option " and the name as written of each option the driver does not
// read (the first kMostOptionsNamed that nameableOptionName names, option_names.h), and how many
// others there are ("2 other options that the driver does not read"). Never a value. Empty where
// nothing is left out.
std::vector<std::string> keptOutOfTheStoredCopy(std::string_view uri);

// Whether the stored copy of `uri` lacks a value that the driver reads, or that Connect reads
// to refuse the string: a password that is not empty, or the value of a secret option whose
// name, as written, the driver knows (proxyPassword among them). Values of options the driver
// does not read change nothing it does: a copy that lacks only those connects as the string
// does.
bool storedCopyLacksWhatTheDriverReads(std::string_view uri);

// A saved connection's name as its card and the workspace show it: workspace::maskConnectionString
// of it, or, where the name holds a string that reads two ways (readNameAsWritten), which an
// earlier build may have kept, its text up to its "://" and workspace::kSecretMask.
std::string shownConnectionName(std::string_view name);

// A saved connection's string as its card shows it: workspace::kSecretMask alone where the
// whole string is the secret, else workspace::maskConnectionString of it.
std::string shownSavedConnectionString(std::string_view uri);

}  // namespace zanfo::connections

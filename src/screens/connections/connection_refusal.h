#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screens/connections/secret_location.h"

// Where a connection string is refused. Save keeps what the user gives, as given, unless its
// text reads two ways so that a secret could go to another host or as another value (the rule of
// connection_string_doubts.h); a string the driver cannot use fails at Connect (or session
// restore), before anything is sent or looked up.

namespace zanfo::connections {

// The words that say a written port is no port the driver reads.
inline constexpr std::string_view kPortOutOfRange = "The port must be a number from 1 to 65535";

// Why Save cannot keep `uri`, or nothing: the doubts that Save refuses, in their words. Text
// work alone; a string kept is stored outside the keychain only without its secrets
// (storedConnectionString).
std::optional<std::string> refusalToSave(const std::string& uri);

// refusalToSave for a caller that has located the secrets of the string already.
std::optional<std::string> refusalToSave(const SecretsLocation& where);

// Why Save cannot keep a connection's name, or nothing: a name that holds "://" is judged by the
// rule of the strings on what follows its "://", as it is stored without its secrets
// (stripPassword) and shown masked.
std::optional<std::string> refusalToSaveName(const std::string& name);

// Why Connect and session restore cannot send `uri`, or nothing when the driver reads it as
// written and it asks for nothing the driver would ignore. In this order: every doubt of the
// text rule; proxy options, which libmongoc 1.23 ignores, so it would connect around the proxy
// ("This build's MongoDB driver cannot connect through a proxy (proxyHost, proxyPort); remove the
// proxy options to connect directly", naming options, never a value); a written port that is no
// number from 1 to 65535 (kPortOutOfRange, where the driver's own words blame the host); and
// anything else libmongoc refuses, in its words ("Failed to parse URI: URI option "go" contains
// no "=" sign") masked as maskedAbout masks them.
std::optional<std::string> refusalToConnect(const std::string& uri);

}  // namespace zanfo::connections

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screens/connections/connection_string.h"

// Where a connection string is refused. Save keeps what the user gives, as given, unless the
// driver would misread it so that a secret went to another host or as another value, or the
// program cannot tell where its secret stands and the driver would send it; a string the driver
// cannot use fails at Connect (or session restore), before anything is sent.

namespace zanfo::connections {

// The words that say a written port is no port the driver reads.
inline constexpr std::string_view kPortOutOfRange = "The port must be a number from 1 to 65535";

// The words for a string in which the driver reads no user information yet an "@" before its
// options (UnlocatedSecrets::kAtOutsideUserInformation): a password holding a raw "/" cannot be
// told from a database name holding an "@", so both escapes are named.
inline constexpr std::string_view kAtOutsideUserInformation =
    R"(The string holds a raw "@" that the driver reads inside a host, a port or the database )"
    R"(name: write a "/" in a password as %2F, and an "@" in a database name as %40)";

// Why Save cannot keep `uri`, or nothing. In this order: an "@" the driver reads outside the
// user information of a string it accepts (kAtOutsideUserInformation), always; options it reads
// as user information, where the string holds a password or a secret option
// (kOptionsNeedASlash); what it would misread so that a secret went elsewhere
// (misreadByTheDriver, Misreadings::kExposingASecret). A string kept is stored outside the
// keychain only without its secrets (storedConnectionString).
std::optional<std::string> refusalToSave(const std::string& uri);

// Why Connect and session restore cannot send `uri`, or nothing when the driver reads it as
// written and it asks for nothing the driver would ignore. In this order: an "@" the driver
// reads outside the user information, or options it reads as user information (the words of
// refusalToSave); what the driver would misread (Misreadings::kAll); proxy options, which
// libmongoc 1.23 ignores, so it would connect around the proxy ("This build's MongoDB driver
// cannot connect through a proxy (proxyHost, proxyPort); remove the proxy options to connect
// directly", naming options, never a value); a written port that is no number from 1 to 65535
// (kPortOutOfRange, where the driver's own words blame the host); and anything else libmongoc
// refuses, in its words ("Failed to parse URI: URI option "go" contains no "=" sign") masked as
// maskedAbout masks them.
std::optional<std::string> refusalToConnect(const std::string& uri);

}  // namespace zanfo::connections

#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a connection string is refused. Save keeps what the user gives, as given, unless the
// driver would misread it so that a secret went to another host or as another value; a string
// the driver cannot use fails at Connect (or session restore), before anything is sent.

namespace zanfo::connections {

// The words that say a written port is no port the driver reads.
inline constexpr std::string_view kPortOutOfRange = "The port must be a number from 1 to 65535";

// Why Save cannot keep `uri`: what the driver would misread so that a secret went elsewhere
// (misreadByTheDriver, Misreadings::kExposingASecret), or nothing. A string kept is stored
// outside the keychain only without its secrets (storedConnectionString).
std::optional<std::string> refusalToSave(const std::string& uri);

// Why Connect and session restore cannot send `uri`, or nothing when the driver reads it as
// written and it asks for nothing the driver would ignore. In this order: what the driver would
// misread (Misreadings::kAll); proxy options, which libmongoc 1.23 ignores, so it would connect
// around the proxy ("This build's MongoDB driver cannot connect through a proxy (proxyHost,
// proxyPort); remove the proxy options to connect directly", naming options, never a value); a
// written port that is no number from 1 to 65535 (kPortOutOfRange, where the driver's own words
// blame the host); and anything else libmongoc refuses, in its words ("Failed to parse URI: URI
// option "go" contains no "=" sign") with every secret of the string masked, and where the whole
// string is its secret (wholeStringIsSecret), everything they quote but their own words (the
// schemes they expect, "$external").
std::optional<std::string> refusalToConnect(const std::string& uri);

}  // namespace zanfo::connections

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/connections/secret_location.h"

// Where a connection string is refused. Save keeps what the user gives, as given, unless its
// text reads two ways so that a secret could go to another host or as another value (the rule of
// connection_string_doubts.h); a string the driver cannot use fails at Connect (or session
// restore), before anything is sent or looked up.

namespace zanfo::connections {

// The words that say a written port is no port the driver reads.
inline constexpr std::string_view kPortOutOfRange = "The port must be a number from 1 to 65535";

// Why Save cannot keep the string whose secrets `where` locates (locateSecrets), or nothing: the
// doubts that Save refuses, in their words. A string kept is stored outside the keychain only
// without its secrets (storedConnectionString).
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

// What Connect and session restore say of a connection whose stored string lacks the secrets
// that only the keychain kept, when the keychain cannot give them: such a string is not what the
// user wrote (it would sign in without its password or token, let the driver take credentials
// from elsewhere, or leave an encrypted key without its pass phrase), so it is never sent,
// whatever it signs in with. A record of an earlier release's store, which did not mark the
// connections saved without a secret, counts as one that may have lost it.
inline constexpr std::string_view kSecretsMissingFromTheKeychain =
    "This connection's secret is not in the system keychain (it was unavailable when the "
    "connection was saved, or its item was removed since): save the connection again while the "
    "system keychain is available; nothing was sent";
inline constexpr std::string_view kSecretsInAnUnreadKeychain =
    "This connection's secret could not be read from the system keychain (or was never kept "
    "there, the keychain being unavailable when the connection was saved): connect again once "
    "the keychain can be read, or save the connection again while it is available; nothing was "
    "sent";
// The words for such a connection, where the keychain answered that it holds no item for it, or
// could not be read.
std::string_view secretsMissingRefusal(bool keychainHoldsNoItem);

// Whether a host of the host list writes a port that libmongoc refuses (portNumber): "h:0",
// "h:99999", "h:", "[::1]:x". A bracketed address writes its port after its "]", so one that no
// "]" closes ("[::1/") writes none. The driver's own words for such a port blame the host.
bool holdsAPortOutOfRange(std::string_view uri);

// The proxy options `uri` writes, each once under its own name ("proxyHost", "proxyPort",
// "proxyUsername", "proxyPassword") in the order written: an option's key, %-decoded. libmongoc
// 1.23 reads none of them: it ignores them with a warning.
std::vector<std::string_view> proxyOptionsOf(std::string_view uri);

}  // namespace zanfo::connections

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zanfo::testsupport {

// What libmongoc reads from a connection string (mongoc_uri_new_with_error), as texts that
// compare with ==. Secrets are kept apart: `publicPart` holds everything else the driver takes
// from the string, so a string and its stored copy must agree on it.
struct DriverUriReading {
  std::string publicPart;  // hosts, SRV host, user, auth source, database, options, credentials
  std::string hosts;       // one line per host (name and port), then the SRV host
  std::vector<std::string> hostNames;  // each host's name as the driver reads it (lower-cased)
  bool hasPassword = false;
  // The user name and password as the driver reads them (%-decoded); nothing when it reads none.
  std::optional<std::string> username;
  std::optional<std::string> password;
  std::optional<std::string> database;  // as it reads the path, %-decoded
  std::optional<std::string> appName;
  bool hasSecretOption = false;  // a TLS key file password or an AWS session token
  // The values of those secret options, as the driver reads them (%-decoded).
  std::vector<std::string> secretOptionValues;
  // The option names the driver warned it does not support and ignores, as it spells them
  // (lower-cased, not %-decoded): "proxyhost" among them.
  std::vector<std::string> ignoredOptions;
  // More than one "@" that no backslash escapes before the first such "/": libmongoc ends the
  // user information at the first, and reads the rest of a password with a raw "@" as hosts
  // (leniently, so the host it answers need not show the "@"), or the options after a "?" as
  // part of an SRV host. The application hides such a password whole instead, or refuses the
  // string. An escaped "@" separates nothing: the driver reads it as written, in a host too.
  bool severalAtsBeforeHosts = false;
  // Whether the driver turns TLS on (mongoc_uri_get_tls, asked by the "C" locale's rules).
  bool tls = false;
  // Every property of authMechanismProperties the driver keeps, in order, the token too; of
  // them, `publicPart` holds the values of those it looks up (SERVICE_NAME,
  // CANONICALIZE_HOST_NAME, SERVICE_REALM: the first so named, ASCII case aside), since it keeps
  // others without ever reading them.
  std::vector<std::pair<std::string, std::string>> mechanismProperties;

  bool operator==(const DriverUriReading&) const = default;
};

// Nothing when libmongoc refuses the string (its log output is silenced). The driver reads by
// the "C" locale's case rules, as the program's client thread does, whatever the caller's locale.
std::optional<DriverUriReading> driverUriReading(std::string_view uri);

// libmongoc's message when it refuses the string, or "" when it accepts it.
std::string driverUriError(std::string_view uri);

// Whether libmongoc reads an option of this name (as written, given a value), or ignores it
// with its warning that the option is unsupported; nothing when it refuses every string that
// names it (a name that is not UTF-8, or that holds a separator).
std::optional<bool> driverKnowsOptionName(std::string_view name);

}  // namespace zanfo::testsupport

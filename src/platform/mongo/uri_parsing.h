#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/mongo/mongoc_handles.h"

namespace zanfo::platform {

// libmongoc's reading of a connection string, as a client takes it: by the "C" locale's rules
// (it lower-cases option names with tolower), with every line it logs meanwhile masked against
// `uri`. Nothing when it refuses the string, and then `failure` says why: "Failed to parse URI: "
// and the driver's reason, which may quote the string and so its secrets; the lines it logged
// are then dropped (HeldDriverLines).
MongocUriPtr parseConnectionString(const std::string& uri, std::string& failure);

// Whether libmongoc reads a connection string, where the program only asks (is it refused?): the
// lines it logs meanwhile are dropped whatever it answers, so that loading, drawing and checking
// saved strings write nothing of them; a client that connects parses its string again and
// writes them then. Everything the driver compares while it reads the string and while it is
// asked what it read (strcasecmp, tolower) compares by the "C" locale's rules.
struct DriverReading {
  // "Failed to parse URI: " and the driver's reason where it refuses the string.
  std::optional<std::string> failure;
  // The string asks for MONGODB-AWS (authMechanism, in any case).
  bool signsInWithAws = false;
  // And gives the driver no credentials of its own (no user name, no password, no
  // AWS_SESSION_TOKEN property): the driver then takes the machine's, from the environment or
  // the instance metadata address.
  bool fetchesAwsCredentials = false;
  // It turns TLS on (mongoc_uri_get_tls): "tls" or "ssl" true, or any other TLS option where
  // neither says otherwise.
  bool tls = false;

  bool operator==(const DriverReading&) const = default;
};
DriverReading askDriverToRead(const std::string& uri);

// The driver's answers on parts of a connection string, each asked of libmongoc itself by the
// "C" locale's rules, its log lines dropped: what a long string's verdict is made of
// (connections::driverVerdictOn).

// Whether libmongoc takes `text` for UTF-8 without NUL bytes, as it checks a whole connection
// string before it reads a part of it (bson_utf8_validate).
bool driverTakesForUtf8(std::string_view text);

// libmongoc's %-decoding of a part of a connection string (mongoc_uri_unescape), or nothing where
// it refuses the part: a "%" without two hexadecimal digits, "%00", or a result that is not UTF-8.
std::optional<std::string> driverDecoded(std::string_view text);

// What libmongoc reads of a host list as it stands behind a user name ("h1:27017,[::1],h1"):
// whether it refuses a host of it, and otherwise whether it holds two or more different hosts
// (the driver keeps each host once).
struct HostListReading {
  bool refused = false;
  bool severalHosts = false;
};
HostListReading askDriverToReadHosts(std::string_view hosts);

}  // namespace zanfo::platform

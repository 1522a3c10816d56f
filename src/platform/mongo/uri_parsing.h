#pragma once

#include <optional>
#include <string>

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
// writes them then.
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
};
DriverReading askDriverToRead(const std::string& uri);

}  // namespace zanfo::platform

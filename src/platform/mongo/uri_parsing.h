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

// The failure of parseConnectionString, or nothing when libmongoc reads `uri`.
std::optional<std::string> connectionStringParseFailure(const std::string& uri);

}  // namespace zanfo::platform

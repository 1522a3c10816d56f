#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zanfo::connections {

// The words that say a port is no port the driver reads.
inline constexpr std::string_view kPortOutOfRange = "The port must be a number from 1 to 65535";

// Why the driver cannot use `uri` as it is written, or nothing when it reads the string as
// written; Save, Connect and session restore refuse such a string before anything is stored or
// sent. In this order: what the driver would misread (misreadByTheDriver); a host's port that is
// no number from 1 to 65535 (kPortOutOfRange, where the driver's own words blame the host); and
// anything else libmongoc refuses, in its words ("Failed to parse URI: URI option "go" contains
// no "=" sign") with every secret of the string masked.
std::optional<std::string> connectionStringRefusal(const std::string& uri);

}  // namespace zanfo::connections

#include "screens/connections/connection_refusal.h"

#include "platform/mongo/uri_parsing.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_layout.h"
#include "screens/workspace/connection_mask.h"

namespace zanfo::connections {

std::optional<std::string> connectionStringRefusal(const std::string& uri) {
  if (std::optional<std::string> misread = misreadByTheDriver(uri)) return misread;
  if (holdsAPortOutOfRange(uri)) return std::string(kPortOutOfRange);
  if (const std::optional<std::string> failure = platform::connectionStringParseFailure(uri)) {
    return workspace::maskSecrets(*failure, uri);
  }
  return std::nullopt;
}

}  // namespace zanfo::connections

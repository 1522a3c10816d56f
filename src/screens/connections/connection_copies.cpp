#include "screens/connections/connection_copies.h"

#include "platform/mongo/uri_parsing.h"
#include "screens/connections/connection_string.h"
#include "screens/workspace/connection_mask.h"

namespace zanfo::connections {

bool isSecretWhereRefused(std::string_view uri) {
  if (!hasScheme(uri)) return secretsCannotBeToldApart(uri);
  return uri.find_first_of("@=", uri.find("://") + 3) != std::string_view::npos;
}

bool wholeStringIsSecret(std::string_view uri) {
  if (!isSecretWhereRefused(uri)) return false;
  // Without a scheme the driver refuses it all the same.
  return !hasScheme(uri) || platform::connectionStringParseFailure(std::string(uri)).has_value();
}

std::string storedConnectionString(std::string_view uri) {
  if (!hasScheme(uri)) return secretsCannotBeToldApart(uri) ? std::string() : std::string(uri);
  std::string stripped = stripPassword(uri);
  // A copy that the driver refuses, where the string itself it reads (a secret option cut from
  // inside another option's value), would be its own secret the next time it is stored.
  if (wholeStringIsSecret(uri) || wholeStringIsSecret(stripped)) return {};
  return stripped;
}

std::string shownSavedConnectionString(std::string_view uri) {
  if (wholeStringIsSecret(uri)) return std::string(workspace::kSecretMask);
  return workspace::maskConnectionString(uri);
}

}  // namespace zanfo::connections

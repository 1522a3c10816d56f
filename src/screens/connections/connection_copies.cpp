#include "screens/connections/connection_copies.h"

#include "screens/connections/connection_string.h"
#include "screens/connections/secret_location.h"
#include "screens/workspace/connection_mask.h"

namespace zanfo::connections {

std::string storedConnectionString(std::string_view uri) {
  if (wholeStringIsSecret(uri)) return {};
  if (!hasScheme(uri)) return std::string(uri);
  std::string stripped = stripPassword(uri);
  // A copy that the driver refuses, where the string itself it reads (a secret option cut from
  // inside another option's value), would be its own secret the next time it is stored.
  if (wholeStringIsSecret(stripped)) return {};
  return stripped;
}

std::string shownSavedConnectionString(std::string_view uri) {
  if (wholeStringIsSecret(uri)) return std::string(workspace::kSecretMask);
  return workspace::maskConnectionString(uri);
}

}  // namespace zanfo::connections

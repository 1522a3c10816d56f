#include "screens/connections/connection_copies.h"

#include <algorithm>

#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_doubts.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/option_names.h"
#include "screens/connections/secret_location.h"
#include "screens/workspace/connection_mask.h"

namespace zanfo::connections {

namespace {

std::string storedCopy(std::string_view uri, bool wholeString) {
  if (wholeString) return {};
  if (!hasScheme(uri)) return std::string(uri);
  std::string stripped = stripPassword(uri);
  // A copy that would be its own secret where the string is not (one the driver refuses where
  // it reads the string) would be kept whole the next time it is stored: the copy is kept only
  // where storing it again changes nothing.
  if (stripped != uri && wholeStringIsSecret(stripped)) return {};
  return stripped;
}

}  // namespace

std::string storedConnectionString(std::string_view uri) {
  return storedCopy(uri, wholeStringIsSecret(uri));
}

std::string storedConnectionString(std::string_view uri, const SecretsLocation& where) {
  return storedCopy(uri, where.wholeStringIsSecret);
}

std::vector<std::string> keptOutOfTheStoredCopy(std::string_view uri) {
  std::vector<std::string> keptOut;
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return keptOut;
  const auto note = [&keptOut](std::string what) {
    if (std::find(keptOut.begin(), keptOut.end(), what) == keptOut.end()) {
      keptOut.push_back(std::move(what));
    }
  };
  const bool password = reading->passwordBegin != std::string_view::npos &&
                        reading->passwordEnd > reading->passwordBegin + 1;
  if (password) note("the password");
  for (const ReadOption& option : reading->options) {
    // An option that the password takes in goes with it.
    if (!option.secret || (password && option.begin < reading->passwordEnd)) continue;
    const std::string_view name =
        secretOptionName(uri.substr(option.begin, option.keyEnd - option.begin));
    note(name.empty() ? std::string("the session token") : "the option " + std::string(name));
  }
  return keptOut;
}

std::string shownConnectionName(std::string_view name) {
  if (!readNameAsWritten(name).secretsLocated) {
    return std::string(name.substr(0, name.find("://") + 3)) + std::string(workspace::kSecretMask);
  }
  return workspace::maskConnectionString(name);
}

std::string shownSavedConnectionString(std::string_view uri) {
  if (wholeStringIsSecret(uri)) return std::string(workspace::kSecretMask);
  return workspace::maskConnectionString(uri);
}

}  // namespace zanfo::connections

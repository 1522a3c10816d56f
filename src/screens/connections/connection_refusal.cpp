#include "screens/connections/connection_refusal.h"

#include <vector>

#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_layout.h"
#include "screens/connections/secret_location.h"

namespace zanfo::connections {
namespace {

std::optional<std::string> proxyRefusal(const std::string& uri) {
  const std::vector<std::string_view> proxies = proxyOptionsOf(uri);
  if (proxies.empty()) return std::nullopt;
  std::string names;
  for (const std::string_view name : proxies) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return "This build's MongoDB driver cannot connect through a proxy (" + names +
         "); remove the proxy options to connect directly";
}

// What the driver misreads of a string it accepts in a way that the program's own reading of
// the text does not show: `which` says whether options read as user information count where
// the string holds no secret.
std::optional<std::string> unlocatedMisreading(const SecretsLocation& where, Misreadings which) {
  if (where.unlocated == UnlocatedSecrets::kAtOutsideUserInformation) {
    return std::string(kAtOutsideUserInformation);
  }
  if (where.unlocated == UnlocatedSecrets::kOptionsReadAsUserInformation &&
      (which == Misreadings::kAll || where.holdsASecret)) {
    return std::string(kOptionsNeedASlash);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> refusalToSave(const std::string& uri) {
  if (std::optional<std::string> misread =
          unlocatedMisreading(locateSecrets(uri), Misreadings::kExposingASecret)) {
    return misread;
  }
  return misreadByTheDriver(uri, Misreadings::kExposingASecret);
}

std::optional<std::string> refusalToConnect(const std::string& uri) {
  const SecretsLocation where = locateSecrets(uri);
  if (std::optional<std::string> misread = unlocatedMisreading(where, Misreadings::kAll)) {
    return misread;
  }
  if (std::optional<std::string> misread = misreadByTheDriver(uri, Misreadings::kAll)) {
    return misread;
  }
  if (std::optional<std::string> proxy = proxyRefusal(uri)) return proxy;
  if (holdsAPortOutOfRange(uri)) return std::string(kPortOutOfRange);
  if (where.driverRefusal) return maskedAbout(*where.driverRefusal, uri, where);
  return std::nullopt;
}

}  // namespace zanfo::connections

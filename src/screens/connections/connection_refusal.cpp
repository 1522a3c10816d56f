#include "screens/connections/connection_refusal.h"

#include <vector>

#include "base/ascii_case.h"
#include "screens/connections/connection_string_doubts.h"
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

std::optional<std::string> refusedAtSave(std::vector<Doubt> doubts) {
  std::erase_if(doubts, [](const Doubt& doubt) { return !doubt.refusedAtSave; });
  if (doubts.empty()) return std::nullopt;
  return joinedWords(doubts);
}

}  // namespace

std::optional<std::string> refusalToSave(const std::string& uri) {
  return refusedAtSave(readAsWritten(uri).doubts);
}

std::optional<std::string> refusalToSave(const SecretsLocation& where) {
  return refusedAtSave(where.doubts);
}

std::optional<std::string> refusalToSaveName(const std::string& name) {
  const std::optional<std::string> words = refusedAtSave(readNameAsWritten(name).doubts);
  if (!words) return std::nullopt;
  return "In the name, " + std::string(1, asciiLower(words->front())) + words->substr(1);
}

std::optional<std::string> refusalToConnect(const std::string& uri) {
  const SecretsLocation where = locateSecrets(uri);
  if (!where.doubts.empty()) return joinedWords(where.doubts);
  if (std::optional<std::string> proxy = proxyRefusal(uri)) return proxy;
  if (holdsAPortOutOfRange(uri)) return std::string(kPortOutOfRange);
  if (where.driverRefusal) return maskedAbout(*where.driverRefusal, uri, where);
  return std::nullopt;
}

}  // namespace zanfo::connections

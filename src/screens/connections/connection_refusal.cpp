/*
 * Turns what is wrong with a connection string or a connection's name into the words of a refusal,
 * or nullopt when nothing stands against it. Saving keeps just the doubts marked for it;
 * connecting stops at any doubt, then tries proxy options, ports and the driver's verdict in turn.
 * The proxy and port checks read the string anew, and one that has no reading passes both.
 */
#include "screens/connections/connection_refusal.h"

#include <algorithm>
#include <vector>

#include "base/ascii_case.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_doubts.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/driver_verdict.h"
#include "screens/connections/option_names.h"
#include "screens/connections/percent_decoding.h"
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

// Takes its own copy of the doubts, since it erases from it; the caller's list stays whole.
std::optional<std::string> refusedAtSave(std::vector<Doubt> doubts) {
  std::erase_if(doubts, [](const Doubt& doubt) { return !doubt.refusedAtSave; });
  if (doubts.empty()) return std::nullopt;
  return joinedWords(doubts);
}

}  // namespace

std::optional<std::string> refusalToSave(const SecretsLocation& where) {
  return refusedAtSave(where.doubts);
}

std::optional<std::string> refusalToSaveName(const std::string& name) {
  const std::optional<std::string> words = refusedAtSave(readNameAsWritten(name).doubts);
  if (!words) return std::nullopt;
  // The first letter goes lower-case because the words now continue a sentence; they must hold at
  // least one character.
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

std::string_view secretsMissingRefusal(bool keychainHoldsNoItem) {
  return keychainHoldsNoItem ? kSecretsMissingFromTheKeychain : kSecretsInAnUnreadKeychain;
}

bool holdsAPortOutOfRange(std::string_view uri) {
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return false;
  const std::string_view hosts =
      uri.substr(reading->hostsBegin, reading->slash - reading->hostsBegin);
  // The last host ends at the end of the list, which puts `start` one past it and stops the loop.
  // In "a:1,b:0" the rounds see "a:1", then "b:0", whose port is refused.
  for (std::size_t start = 0; start <= hosts.size();) {
    const std::size_t comma = std::min(hosts.find(',', start), hosts.size());
    const std::string_view host = hosts.substr(start, comma - start);
    const std::size_t colon = portColonOf(host);
    // A host that starts with its colon, such as ":0", is passed over here, so refusalToConnect
    // leaves it to the driver's verdict.
    if (colon != std::string_view::npos && colon > 0 && !portNumber(host.substr(colon + 1))) {
      return true;
    }
    start = comma + 1;
  }
  return false;
}

std::vector<std::string_view> proxyOptionsOf(std::string_view uri) {
  std::vector<std::string_view> found;
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return found;
  for (const ReadOption& option : reading->options) {
    // Read as other drivers read it, %-decoded: a name spelt otherwise is no proxy option to
    // anyone (widening 1 of the reading is for hiding secrets alone).
    const std::string key = percentDecoded(uri.substr(option.begin, option.keyEnd - option.begin));
    for (const std::string_view proxy : kProxyOptionNames) {
      if (equalsIgnoringAsciiCase(key, proxy) &&
          std::find(found.begin(), found.end(), proxy) == found.end()) {
        // Keeps the table's spelling, not `key`, which dies with this round;
        // "PROXYHOST=a&proxyHost=b" gives "proxyHost" once.
        found.push_back(proxy);
      }
    }
  }
  return found;
}

}  // namespace zanfo::connections

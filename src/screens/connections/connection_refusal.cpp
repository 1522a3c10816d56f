#include "screens/connections/connection_refusal.h"

#include <vector>

#include "platform/mongo/uri_parsing.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_layout.h"
#include "screens/workspace/connection_mask.h"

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

}  // namespace

std::optional<std::string> refusalToSave(const std::string& uri) {
  return misreadByTheDriver(uri, Misreadings::kExposingASecret);
}

std::optional<std::string> refusalToConnect(const std::string& uri) {
  if (std::optional<std::string> misread = misreadByTheDriver(uri, Misreadings::kAll)) {
    return misread;
  }
  if (std::optional<std::string> proxy = proxyRefusal(uri)) return proxy;
  if (holdsAPortOutOfRange(uri)) return std::string(kPortOutOfRange);
  if (const std::optional<std::string> failure = platform::connectionStringParseFailure(uri)) {
    return workspace::maskSecrets(*failure, uri);
  }
  return std::nullopt;
}

}  // namespace zanfo::connections

#include "screens/connections/connection_refusal.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/mongo/uri_parsing.h"
#include "screens/connections/connection_copies.h"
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

// What libmongoc's words quote of their own, never of the string: the schemes it expects and the
// authentication source it requires.
constexpr std::array<std::string_view, 3> kDriversOwnQuotes = {"mongodb://", "mongodb+srv://",
                                                               "$external"};

// The driver's words with every part they quote ("...", '...', [...]) masked, but for its own
// words: about a string that is its own secret, whatever they quote may be a piece of it. A quote
// that does not close masks the rest.
std::string withQuotedPartsMasked(std::string_view words) {
  std::string shown;
  for (std::size_t i = 0; i < words.size();) {
    const char open = words[i];
    const char close = open == '[' ? ']' : open;
    if (open != '"' && open != '\'' && open != '[') {
      shown.push_back(words[i++]);
      continue;
    }
    const std::size_t end = std::min(words.find(close, i + 1), words.size());
    const std::string_view quoted = words.substr(i + 1, end - i - 1);
    const bool own = std::find(kDriversOwnQuotes.begin(), kDriversOwnQuotes.end(), quoted) !=
                     kDriversOwnQuotes.end();
    shown.push_back(open);
    shown.append(own ? quoted : workspace::kSecretMask);
    if (end < words.size()) shown.push_back(close);
    i = end + 1;
  }
  return shown;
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
    const std::string masked = workspace::maskSecrets(*failure, uri);
    return isSecretWhereRefused(uri) ? withQuotedPartsMasked(masked) : masked;
  }
  return std::nullopt;
}

}  // namespace zanfo::connections

#include "screens/connections/secret_location.h"

#include <algorithm>
#include <array>

#include "platform/mongo/uri_parsing.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_layout.h"
#include "screens/workspace/connection_mask.h"

namespace zanfo::connections {
namespace {

constexpr std::string_view kSchemeSeparator = "://";

// Whether a "key=value" part anywhere in `uri` (between "?", "&", ";", "/" and "@") is a secret
// option: where options are read as user information or hosts, they stand outside the layout's
// options, and their secret is one all the same.
bool writesASecretOption(std::string_view uri) {
  constexpr std::string_view kSeparators = "?&;/@";
  for (std::size_t begin = 0; begin <= uri.size();) {
    const std::size_t end = std::min(uri.find_first_of(kSeparators, begin), uri.size());
    const std::string_view part = uri.substr(begin, end - begin);
    if (const std::size_t equals = part.find('=');
        equals != std::string_view::npos &&
        isSecretOption(part.substr(0, equals), percentDecoded(part.substr(equals + 1)))) {
      return true;
    }
    begin = end + 1;
  }
  return false;
}

// Whether the driver's user name or password holds a "?" and, after it, an "=".
bool holdsOptions(const std::optional<std::string>& credential) {
  if (!credential) return false;
  const std::size_t question = credential->find('?');
  return question != std::string::npos && credential->find('=', question) != std::string::npos;
}

std::optional<UnlocatedSecrets> unlocatedBy(std::string_view uri,
                                            const platform::DriverReading& driver) {
  const std::size_t scheme = uri.find(kSchemeSeparator);
  const std::size_t afterScheme =
      scheme == std::string_view::npos ? 0 : scheme + kSchemeSeparator.size();
  if (!hasScheme(uri)) {
    if (uri.find_first_of("@=") == std::string_view::npos) return std::nullopt;
    return UnlocatedSecrets::kNoScheme;
  }
  if (driver.failure) {
    if (uri.find_first_of("@=", afterScheme) == std::string_view::npos) return std::nullopt;
    return UnlocatedSecrets::kRefusedByTheDriver;
  }
  if (holdsOptions(driver.username) || holdsOptions(driver.password)) {
    return UnlocatedSecrets::kOptionsReadAsUserInformation;
  }
  if (!driver.username && !driver.password) {
    const std::string_view beforeOptions =
        uri.substr(afterScheme, uri.find('?', afterScheme) - afterScheme);
    if (beforeOptions.find('@') != std::string_view::npos) {
      return UnlocatedSecrets::kAtOutsideUserInformation;
    }
  }
  return std::nullopt;
}

// What libmongoc's words quote of their own, never of the string: the schemes it expects and the
// authentication source it requires.
constexpr std::array<std::string_view, 3> kDriversOwnQuotes = {"mongodb://", "mongodb+srv://",
                                                               "$external"};

// `words` with every part they quote ("...", '...', [...]) masked, but for the driver's own
// words. A quote that does not close masks the rest.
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

SecretsLocation locateSecrets(std::string_view uri) {
  const platform::DriverReading driver = platform::askDriverToRead(std::string(uri));
  SecretsLocation location;
  location.unlocated = unlocatedBy(uri, driver);
  location.driverRefusal = driver.failure;
  location.holdsASecret = (driver.password && !driver.password->empty()) ||
                          !connectionSecrets(uri).empty() || writesASecretOption(uri);
  return location;
}

bool wholeStringIsSecret(std::string_view uri) {
  // Every way of not locating a secret needs an "@" or an "=" in the text (user information
  // needs an "@"), so most strings a card or a message shows need no word from the driver.
  if (uri.find_first_of("@=") == std::string_view::npos) return false;
  return locateSecrets(uri).unlocated.has_value();
}

namespace {

std::string maskedAbout(std::string_view message, std::string_view uri, bool wholeString) {
  if (!wholeString) {
    return workspace::maskSecrets(message, uri, workspace::SecretsStand::kWhereTheLayoutShows);
  }
  return withQuotedPartsMasked(
      workspace::maskSecrets(message, uri, workspace::SecretsStand::kAnywhereInTheString));
}

}  // namespace

std::string maskedAbout(std::string_view message, std::string_view uri) {
  return maskedAbout(message, uri, wholeStringIsSecret(uri));
}

std::string maskedAbout(std::string_view message, std::string_view uri,
                        const SecretsLocation& where) {
  return maskedAbout(message, uri, where.unlocated.has_value());
}

}  // namespace zanfo::connections

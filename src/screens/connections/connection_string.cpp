#include "screens/connections/connection_string.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/mechanism_properties.h"
#include "screens/connections/option_names.h"
#include "screens/connections/percent_decoding.h"

namespace zanfo::connections {
namespace {

bool isUnreserved(char c) {
  return isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (isUnreserved(ch)) {
      encoded.push_back(ch);
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[byte >> 4]);
      encoded.push_back(kHex[byte & 0x0F]);
    }
  }
  return encoded;
}

std::string composeConnectionString(std::string_view given, std::string_view host,
                                    std::string_view portText, std::string_view username,
                                    std::string_view password) {
  if (!given.empty()) return std::string(given);
  std::string uri = "mongodb://";
  if (!username.empty() && !password.empty()) {
    uri += percentEncode(username);
    uri += ':';
    uri += percentEncode(password);
    uri += '@';
  }
  uri += host;
  uri += ':';
  uri += portText;
  return uri;
}

std::size_t portColonOf(std::string_view host) {
  constexpr std::size_t kNone = std::string_view::npos;
  if (!host.starts_with('[')) return host.find(':');
  const std::size_t close = host.find(']');
  if (close == kNone || close + 1 >= host.size() || host[close + 1] != ':') return kNone;
  return close + 1;
}

HostAndPort readHostAndPort(std::string_view uri, const HostAndPort& fallback) {
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return fallback;
  std::string_view hosts = uri.substr(reading->hostsBegin, reading->slash - reading->hostsBegin);
  // An "@" in the host list belongs to the user name or the password, as the words that refuse
  // such a string say; the hosts follow the last.
  if (const std::size_t at = hosts.rfind('@'); at != std::string_view::npos) {
    hosts.remove_prefix(at + 1);
  }
  // Hosts are separated by "," alone, also inside brackets, as the driver separates them.
  const std::size_t lastHost = hosts.rfind(',') + 1;  // 0 where there is one host
  const std::size_t colon = portColonOf(hosts.substr(lastHost));
  if (colon == std::string_view::npos) return {std::string(hosts), fallback.portText};
  return {std::string(hosts.substr(0, lastHost + colon)),
          std::string(hosts.substr(lastHost + colon + 1))};
}

std::int64_t portFromText(std::string_view portText) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const std::size_t first = portText.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return kDefaultPort;
  std::string_view number =
      portText.substr(first, portText.find_last_not_of(kWhiteSpace) + 1 - first);
  const bool negative = number.front() == '-';
  if (negative || number.front() == '+') number.remove_prefix(1);
  if (number.empty()) return kDefaultPort;
  std::int64_t value = 0;
  for (const char digit : number) {
    if (digit < '0' || digit > '9') return kDefaultPort;
    // Past the largest port the value only grows, so it stops there.
    value = std::min(value * 10 + (digit - '0'), kLargestRecordPort + 1);
  }
  if (negative || value < 1 || value > kLargestRecordPort) return kDefaultPort;
  return value;
}

namespace {

// One round of stripping: the secrets that the reading of `uri` hides.
std::string stripOnce(std::string_view uri) {
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return std::string(uri);
  // An empty password is no secret: the driver reads "u:@" apart from "u@" (PLAIN refuses a
  // user without a password), so it stays as written.
  const bool password = reading->holdsAPassword();
  // The options after the password as hidden: one it takes in goes with it.
  const std::size_t after = password ? reading->passwordEnd : 0;
  std::vector<ReadOption> options = reading->options;
  std::erase_if(options,
                [&](const ReadOption& option) { return reading->goesWithThePassword(option); });
  const bool anySecretOption = std::any_of(options.begin(), options.end(),
                                           [](const ReadOption& option) { return option.secret; });
  if (!password && !anySecretOption) return std::string(uri);

  std::string stripped;
  stripped.reserve(uri.size());
  const std::size_t optionsBegin = options.empty() ? uri.size() : options.front().begin;
  stripped.append(uri.substr(0, password ? reading->passwordBegin : 0));
  stripped.append(uri.substr(after, optionsBegin - after));
  if (options.empty()) return stripped;

  // The options that stay, joined as they were; a "?" left with nothing behind it goes too. A
  // secret option goes with the parts its value takes in.
  const auto keyOf = [uri](const ReadOption& option) {
    return uri.substr(option.begin, option.keyEnd - option.begin);
  };
  std::vector<std::string> kept;
  bool droppingItsRest = false;  // the parts a dropped secret value takes in go with it
  bool propertiesKept = false;   // an option the driver reads as authMechanismProperties stays
  for (const ReadOption& option : options) {
    if (option.restOfAValue && droppingItsRest) continue;
    droppingItsRest = option.secret;
    if (!option.secret) {
      kept.emplace_back(uri.substr(option.begin, option.end - option.begin));
      propertiesKept =
          propertiesKept || (option.keyEnd < option.end &&
                             equalsIgnoringAsciiCase(keyOf(option), kMechanismPropertiesOption));
      continue;
    }
    // The other properties the driver reads beside the token stay, where the driver reads the
    // option as authMechanismProperties and its value takes in no part after a raw "&" (such a
    // string reads two ways: it is never stored, and goes whole).
    if (equalsIgnoringAsciiCase(keyOf(option), kMechanismPropertiesOption) &&
        option.meantKeyEnd == option.keyEnd && option.valueEnd == option.end) {
      const std::string_view value =
          uri.substr(option.valueBegin(), option.end - option.valueBegin());
      std::optional<std::string> others = propertiesWithoutTheToken(percentDecoded(value));
      // The driver keeps the last such option: where one stands before it, an empty one still
      // takes its place.
      if (others || propertiesKept)
        kept.push_back(std::string(keyOf(option)) + "=" + others.value_or(""));
    }
  }
  if (kept.empty()) {
    stripped.pop_back();
    return stripped;
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) stripped.push_back('&');
    stripped.append(kept[i]);
  }
  return stripped;
}

}  // namespace

std::string stripPassword(std::string_view uri) {
  std::string stripped = stripOnce(uri);
  for (int round = 0; round < kMostRoundsOfReading; ++round) {
    std::string again = stripOnce(stripped);
    if (again == stripped) return stripped;
    stripped = std::move(again);
  }
  return std::string(uri.substr(0, uri.find("://") + 3));
}

bool hasScheme(std::string_view text) {
  const std::size_t separator = text.find("://");
  if (separator == std::string_view::npos || separator == 0 || !isAsciiLetter(text.front())) {
    return false;
  }
  return std::all_of(
      text.begin(), text.begin() + static_cast<std::ptrdiff_t>(separator),
      [](char c) { return isAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.'; });
}

}  // namespace zanfo::connections

#include "screens/connections/connection_string.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "screens/connections/connection_string_layout.h"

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

HostAndPort readHostAndPort(std::string_view uri, const HostAndPort& fallback) {
  const std::optional<ConnectionStringLayout> layout = layoutOf(uri);
  if (!layout) return fallback;
  const std::string_view hosts =
      uri.substr(layout->hostsBegin, layout->hostsEnd - layout->hostsBegin);
  const std::size_t colon = hosts.rfind(':');
  if (colon == std::string_view::npos) return {std::string(hosts), fallback.portText};
  return {std::string(hosts.substr(0, colon)), std::string(hosts.substr(colon + 1))};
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

// One round of stripping: the secrets that the layout of `uri` shows.
std::string stripOnce(std::string_view uri) {
  const std::optional<ConnectionStringLayout> layout = layoutOf(uri);
  if (!layout) return std::string(uri);
  const bool anySecretOption =
      std::any_of(layout->options.begin(), layout->options.end(),
                  [](const ConnectionOption& option) { return option.secret; });
  if (!layout->passwordColon && !anySecretOption) return std::string(uri);

  std::string stripped;
  stripped.reserve(uri.size());
  const std::size_t optionsBegin =
      layout->options.empty() ? uri.size() : layout->options.front().begin;
  if (layout->passwordColon) {
    stripped.append(uri.substr(0, *layout->passwordColon));
    stripped.append(uri.substr(*layout->userInfoEnd, optionsBegin - *layout->userInfoEnd));
  } else {
    stripped.append(uri.substr(0, optionsBegin));
  }
  if (layout->options.empty()) return stripped;

  // The options that stay, joined as they were; a "?" left with nothing behind it goes too.
  const auto keyOf = [uri](const ConnectionOption& option) {
    return uri.substr(option.begin, option.keyEnd - option.begin);
  };
  const bool keptTlsOption =
      std::any_of(layout->options.begin(), layout->options.end(),
                  [&](const ConnectionOption& o) { return !o.secret && isTlsOption(keyOf(o)); });
  bool tlsImplied = false;
  std::vector<std::string_view> kept;
  for (const ConnectionOption& option : layout->options) {
    if (!option.secret) {
      kept.push_back(uri.substr(option.begin, option.end - option.begin));
    } else if (isTlsOption(keyOf(option)) && !keptTlsOption && !tlsImplied) {
      // The driver turns TLS on for a TLS option alone; the copy must not connect without it.
      kept.push_back("tls=true");
      tlsImplied = true;
    }
  }
  if (kept.empty() && anySecretOption) {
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

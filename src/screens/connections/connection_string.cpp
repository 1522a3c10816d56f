#include "screens/connections/connection_string.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zanfo::connections {
namespace {

constexpr std::string_view kSchemeSeparator = "://";
constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";

bool isUnreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Options whose value is a secret of its own (the password of the TLS client key file).
bool isSecretOption(std::string_view option) {
  const std::string_view key = option.substr(0, option.find('='));
  return equalsIgnoringCase(key, "tlsCertificateKeyFilePassword") ||
         equalsIgnoringCase(key, "sslClientCertificateKeyPassword");
}

// Where the credentials after "://" end (the position of their "@"), or npos without any.
std::size_t credentialsEnd(std::string_view rest) {
  const std::string_view authority = rest.substr(0, rest.find('/'));
  const std::size_t lastAt = authority.rfind('@');
  if (lastAt != std::string_view::npos) return lastAt;
  return rest.find('@');
}

std::string withoutUserPassword(std::string_view uri) {
  const std::size_t scheme = uri.find(kSchemeSeparator);
  if (scheme == std::string_view::npos) return std::string(uri);
  const std::size_t restStart = scheme + kSchemeSeparator.size();
  const std::string_view rest = uri.substr(restStart);
  const std::size_t at = credentialsEnd(rest);
  if (at == std::string_view::npos) return std::string(uri);
  const std::size_t colon = rest.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::string(uri);

  std::string stripped(uri.substr(0, restStart + colon));
  stripped.append(rest.substr(at));
  return stripped;
}

std::string withoutSecretOptions(const std::string& uri) {
  const std::size_t query = uri.find('?');
  if (query == std::string::npos) return uri;
  std::string kept = uri.substr(0, query + 1);
  bool first = true;
  std::size_t start = query + 1;
  while (start <= uri.size()) {
    std::size_t end = uri.find_first_of("&;", start);
    if (end == std::string::npos) end = uri.size();
    const std::string_view option = std::string_view(uri).substr(start, end - start);
    if (!isSecretOption(option)) {
      if (!first) kept.push_back(uri[start - 1]);  // the separator this option had
      kept.append(option);
      first = false;
    }
    start = end + 1;
  }
  if (first) kept.pop_back();  // every option was a secret: drop the "?" too
  return kept;
}

}  // namespace

std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (isUnreserved(byte)) {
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
  const std::size_t scheme = uri.find(kSchemeSeparator);
  if (scheme == std::string_view::npos) return fallback;
  std::string_view rest = uri.substr(scheme + kSchemeSeparator.size());
  // The first "@" counts even when it stands after the first "/".
  if (const std::size_t at = rest.find('@'); at != std::string_view::npos) {
    rest = rest.substr(at + 1);
  }
  rest = rest.substr(0, rest.find('/'));
  const std::size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos) return {std::string(rest), fallback.portText};
  return {std::string(rest.substr(0, colon)), std::string(rest.substr(colon + 1))};
}

double portFromText(std::string_view portText) {
  const std::string text(trimmed(portText));
  if (text.empty()) return kDefaultPort;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  const bool wholeText = end == text.c_str() + text.size();
  // 2^63: larger numbers do not fit the store's 64-bit integer column.
  constexpr double kLimit = 9223372036854775808.0;
  if (!wholeText || !std::isfinite(value) || value <= 0 || value >= kLimit) return kDefaultPort;
  return value;
}

std::string stripPassword(std::string_view uri) {
  return withoutSecretOptions(withoutUserPassword(uri));
}

}  // namespace zanfo::connections

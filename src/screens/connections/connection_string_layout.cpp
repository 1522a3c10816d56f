#include "screens/connections/connection_string_layout.h"

#include <algorithm>
#include <optional>
#include <span>

#include "base/ascii_case.h"

namespace zanfo::connections {
namespace {

constexpr std::string_view kSchemeSeparator = "://";
constexpr std::size_t kNone = std::string_view::npos;

// A host name with an optional port after its first ":", or a bracketed address with an optional
// port after the "]". A "[" that no "]" closes begins a name, as libmongoc reads it.
bool isHost(std::string_view host) {
  // An escaped "@" separates nothing: the driver reads it as part of the host ("h\@x").
  if (host.empty() || findUnescaped(host, 0, host.size(), "@") != kNone) return false;
  if (host.front() == '[' && host.find(']') != kNone) {
    const std::size_t close = host.find(']');
    if (close == 1) return false;
    const std::string_view rest = host.substr(close + 1);
    return rest.empty() || (rest.front() == ':' && portNumber(rest.substr(1)));
  }
  const std::size_t colon = host.find(':');
  if (colon == kNone) return true;
  return colon > 0 && portNumber(host.substr(colon + 1));
}

// Whether `text` reads as a list of hosts: names or bracketed addresses, each with an optional
// port, separated by commas.
bool isHostList(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    if (!isHost(text.substr(start, comma == kNone ? kNone : comma - start))) return false;
    if (comma == kNone) return true;
    start = comma + 1;
  }
}

bool isOneOfIgnoringAsciiCase(std::string_view key, std::span<const std::string_view> names) {
  return std::any_of(names.begin(), names.end(),
                     [key](std::string_view name) { return equalsIgnoringAsciiCase(key, name); });
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte a "%XX" sequence at `i` stands for, or nothing where none starts there.
std::optional<char> percentEscapeAt(std::string_view text, std::size_t i) {
  if (text[i] != '%' || i + 2 >= text.size() || hexValue(text[i + 1]) < 0 ||
      hexValue(text[i + 2]) < 0) {
    return std::nullopt;
  }
  return static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
}

// Where the host list behind the "@" at `at` ends (at the next unescaped "/", "?" or the end of
// the text), or kNone when no host list follows it there.
std::size_t hostListAfter(std::string_view uri, std::size_t at) {
  const std::size_t stop = findUnescaped(uri, at + 1, uri.size(), "/?@");
  if (stop != kNone && uri[stop] == '@') return kNone;
  const std::size_t end = stop == kNone ? uri.size() : stop;
  return isHostList(uri.substr(at + 1, end - at - 1)) ? end : kNone;
}

// An unescaped "@" that a host list follows, and where that list ends.
struct HostListAt {
  std::size_t at = kNone;
  std::size_t hostsEnd = kNone;
  bool found() const { return at != kNone; }
};

// The first such "@" in [from, to).
HostListAt firstAtBeforeHostList(std::string_view uri, std::size_t from, std::size_t to) {
  for (std::size_t at = findUnescaped(uri, from, to, "@"); at != kNone;
       at = findUnescaped(uri, at + 1, to, "@")) {
    if (const std::size_t end = hostListAfter(uri, at); end != kNone) return {at, end};
  }
  return {};
}

// The last such "@" in [from, to): with raw "@"s in the password, the one that ends it.
HostListAt lastAtBeforeHostList(std::string_view uri, std::size_t from, std::size_t to) {
  HostListAt last;
  for (HostListAt next = firstAtBeforeHostList(uri, from, to); next.found();
       next = firstAtBeforeHostList(uri, next.at + 1, to)) {
    last = next;
  }
  return last;
}

// Where the options begin at or after `from`: the first unescaped "?" that an option's "="
// follows before the next "@" ("?appName=me@corp"), or the end of the text. A "?" without one
// ("?Lo2jH@host") is read as a raw "?" inside a password. One pass: the first "?" since the last
// "@" is the only one an "=" can confirm, since every earlier one met an "@" first.
std::size_t optionsBeginAfter(std::string_view uri, std::size_t from) {
  std::size_t candidate = kNone;
  for (std::size_t i = from; i < uri.size(); ++i) {
    if (uri[i] == '\\') {
      ++i;
    } else if (uri[i] == '@') {
      candidate = kNone;
    } else if (uri[i] == '?' && candidate == kNone) {
      candidate = i;
    } else if (uri[i] == '=' && candidate != kNone) {
      return candidate;
    }
  }
  return uri.size();
}

void setUserInfoEnd(ConnectionStringLayout& layout, const HostListAt& end) {
  layout.userInfoEnd = end.at;
  layout.hostsBegin = end.at + 1;
  layout.hostsEnd = end.hostsEnd;
}

// Sets the user information and the host list of `layout`. The authority runs from after "://"
// to the first unescaped "/" (libmongoc's "before slash" part).
void readUserInfoAndHosts(std::string_view uri, std::size_t authorityBegin,
                          std::size_t authorityEnd, ConnectionStringLayout& layout) {
  const std::size_t firstAt = findUnescaped(uri, authorityBegin, authorityEnd, "@");
  if (firstAt != kNone) {
    // Where the options begin, if anywhere, is sought from the first "@" on: a "?" before it
    // stands in the user information, as the driver reads it.
    const std::size_t optionsBegin = optionsBeginAfter(uri, firstAt + 1);
    // Within the authority, the last "@" before the options that a host list follows.
    const HostListAt inAuthority =
        lastAtBeforeHostList(uri, authorityBegin, std::min(authorityEnd, optionsBegin));
    // With a password, raw "@" and "/" in it end it at the last "@" before the options that a
    // host list follows, past the first "/" too ("alice:Zq9aB@Yx8c/Wv7d@127.0.0.1:1/", whose
    // "database" would hold dots). A string read so holds an "@" that could end a password
    // where the driver ends none: it is never stored or sent, only masked.
    if (findUnescaped(uri, authorityBegin, firstAt, ":") != kNone && authorityEnd < optionsBegin) {
      if (const HostListAt end = lastAtBeforeHostList(uri, authorityEnd, optionsBegin);
          end.found()) {
        setUserInfoEnd(layout, end);
        return;
      }
    }
    if (inAuthority.found()) {
      setUserInfoEnd(layout, inAuthority);
      return;
    }
    // No host list anywhere: the most that can be user information is, up to the last "@"
    // before any "?" (after one, an "@" is part of the options). Where the driver reads a
    // password (a ":" before the first "@") it reads no options before a "/", so then a "?"
    // ends nothing: the user information takes in at least the driver's.
    const bool driverReadsAPassword = findUnescaped(uri, authorityBegin, firstAt, ":") != kNone;
    const std::size_t question =
        driverReadsAPassword ? kNone : findUnescaped(uri, authorityBegin, authorityEnd, "?");
    const std::size_t limit = question == kNone ? authorityEnd : question;
    std::size_t lastAt = kNone;
    for (std::size_t at = findUnescaped(uri, authorityBegin, limit, "@"); at != kNone;
         at = findUnescaped(uri, at + 1, limit, "@")) {
      lastAt = at;
    }
    if (lastAt != kNone) {
      const std::size_t stop = findUnescaped(uri, lastAt + 1, authorityEnd, "?");
      setUserInfoEnd(layout, {lastAt, stop == kNone ? authorityEnd : stop});
      return;
    }
  }

  layout.hostsBegin = authorityBegin;
  const std::size_t stop = findUnescaped(uri, authorityBegin, uri.size(), "/?");
  layout.hostsEnd = stop == kNone ? uri.size() : stop;
  if (isHostList(uri.substr(layout.hostsBegin, layout.hostsEnd - layout.hostsBegin))) return;

  // No host list where one belongs: a password with a raw "/" or "?". The user information then
  // ends at the last later "@" before the options that a host list follows, or failing that
  // (an option's "=" inside the password) at the first later one.
  HostListAt end =
      lastAtBeforeHostList(uri, layout.hostsEnd, optionsBeginAfter(uri, layout.hostsEnd));
  if (!end.found()) end = firstAtBeforeHostList(uri, layout.hostsEnd, uri.size());
  if (end.found()) setUserInfoEnd(layout, end);
}

// Whether the key=value text in [keyBegin, end) is a secret option; then where its value begins.
std::optional<std::size_t> secretValueAt(std::string_view uri, std::size_t keyBegin,
                                         std::size_t end) {
  const std::size_t equals = findUnescaped(uri, keyBegin, end, "=");
  if (equals == kNone) return std::nullopt;
  const std::string_view key = uri.substr(keyBegin, equals - keyBegin);
  if (!isSecretOption(key, percentDecoded(uri.substr(equals + 1, end - equals - 1)))) {
    return std::nullopt;
  }
  return equals + 1;
}

bool namesMechanismProperties(std::string_view writtenKey) {
  return equalsIgnoringAsciiCase(percentDecoded(writtenKey), kMechanismPropertiesOption);
}

// Marks the option secret where its name names a secret option, or where it is
// authMechanismProperties and its value names the session token.
void markSecret(std::string_view uri, ConnectionOption& option) {
  option.secret =
      option.keyEnd < option.end &&
      isSecretOption(uri.substr(option.begin, option.keyEnd - option.begin),
                     percentDecoded(uri.substr(option.valueBegin, option.end - option.valueBegin)));
}

// Whether the value of `option` takes in a part after a raw "&" that is no option of its own: the
// option carries a secret, or it is authMechanismProperties, whose properties can carry one (the
// driver cuts "SERVICE_NAME:a&b=c" at the "&" all the same).
bool runsOnPastRawAmpersands(std::string_view uri, const ConnectionOption& option) {
  return option.secret ||
         namesMechanismProperties(uri.substr(option.begin, option.keyEnd - option.begin));
}

void readOptions(std::string_view uri, ConnectionStringLayout& layout) {
  if (layout.hostsEnd >= uri.size()) return;
  std::size_t question = layout.hostsEnd;
  if (uri[question] != '?') question = findUnescaped(uri, layout.hostsEnd + 1, uri.size(), "?");
  if (question == kNone) return;

  // authMechanismProperties runs on past raw "&" whether or not it carries a secret, and the
  // rest may name what makes it one ("SERVICE_NAME:a&AWS_SESSION_TOKEN:t"): such an option is
  // marked once its whole value is known.
  std::vector<std::size_t> markedWhenWhole;
  std::size_t begin = question + 1;
  while (begin <= uri.size()) {
    const std::size_t amp = findUnescaped(uri, begin, uri.size(), "&");
    ConnectionOption option;
    option.begin = begin;
    option.end = amp == kNone ? uri.size() : amp;
    const std::size_t equals = findUnescaped(uri, begin, option.end, "=");
    option.valueBegin = equals == kNone ? option.end : equals + 1;
    option.keyEnd = equals == kNone ? option.end : equals;
    // After such a value, a part without "=", or one whose name the driver does not know (and
    // that names no secret of its own), is no option: the "&" in front of it was a raw one
    // inside the value.
    const bool restOfAValue =
        !layout.options.empty() && runsOnPastRawAmpersands(uri, layout.options.back()) &&
        (equals == kNone || (!isKnownOptionName(uri.substr(begin, equals - begin)) &&
                             !secretValueAt(uri, begin, option.end)));
    if (restOfAValue) {
      ConnectionOption& cut = layout.options.back();
      cut.end = option.end;
      if (cut.rawAmpersand == ConnectionOption::RawAmpersand::kNone) {
        cut.rawAmpersand = equals == kNone
                               ? ConnectionOption::RawAmpersand::kBeforeAPartWithoutEquals
                               : ConnectionOption::RawAmpersand::kBeforeAnOption;
      }
      if (!cut.secret &&
          (markedWhenWhole.empty() || markedWhenWhole.back() != layout.options.size() - 1)) {
        markedWhenWhole.push_back(layout.options.size() - 1);
      }
    } else {
      markSecret(uri, option);
      layout.options.push_back(option);
    }
    if (amp == kNone) break;
    begin = amp + 1;
  }
  for (const std::size_t index : markedWhenWhole)
    markSecret(uri, layout.options[index]);
}

}  // namespace

std::size_t findUnescaped(std::string_view text, std::size_t from, std::size_t to,
                          std::string_view stops) {
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (stops.find(text[i]) != kNone) {
      return i;
    }
  }
  return kNone;
}

std::optional<ConnectionStringLayout> layoutOf(std::string_view uri) {
  const std::size_t scheme = uri.find(kSchemeSeparator);
  if (scheme == kNone) return std::nullopt;
  const std::size_t authorityBegin = scheme + kSchemeSeparator.size();
  const std::size_t slash = findUnescaped(uri, authorityBegin, uri.size(), "/");

  ConnectionStringLayout layout;
  readUserInfoAndHosts(uri, authorityBegin, slash == kNone ? uri.size() : slash, layout);
  if (layout.userInfoEnd) {
    const std::size_t colon = findUnescaped(uri, authorityBegin, *layout.userInfoEnd, ":");
    if (colon != kNone) layout.passwordColon = colon;
  }
  readOptions(uri, layout);
  return layout;
}

std::optional<int> portNumber(std::string_view written) {
  const std::string text = percentDecoded(written);
  std::size_t i = 0;
  while (i < text.size() && std::string_view(" \t\n\v\f\r").find(text[i]) != kNone)
    ++i;
  if (i < text.size() && text[i] == '+') ++i;
  const std::size_t digits = i;
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(value * 10 + (text[i] - '0'), 65536);
  }
  if (i == digits || value < 1 || value > 65535) return std::nullopt;
  return value;
}

bool holdsAPortOutOfRange(std::string_view uri) {
  const std::optional<ConnectionStringLayout> layout = layoutOf(uri);
  if (!layout) return false;
  const std::string_view hosts =
      uri.substr(layout->hostsBegin, layout->hostsEnd - layout->hostsBegin);
  for (std::size_t start = 0; start <= hosts.size();) {
    const std::size_t comma = std::min(hosts.find(',', start), hosts.size());
    const std::string_view host = hosts.substr(start, comma - start);
    // A bracketed address writes its port after its "]", and one that no "]" closes writes none
    // (its colons are the address's); a name writes its port after its first ":".
    const std::size_t close = host.starts_with('[') ? host.find(']') : kNone;
    const std::size_t colon =
        host.starts_with('[') ? (close == kNone ? kNone : close + 1) : host.find(':');
    if (colon > 0 && colon < host.size() && host[colon] == ':' &&
        !portNumber(host.substr(colon + 1))) {
      return true;
    }
    start = comma + 1;
  }
  return false;
}

std::vector<std::string_view> proxyOptionsOf(std::string_view uri) {
  static constexpr std::string_view kProxyOptions[] = {"proxyHost", "proxyPort", "proxyUsername",
                                                       "proxyPassword"};
  std::vector<std::string_view> found;
  const std::optional<ConnectionStringLayout> layout = layoutOf(uri);
  if (!layout) return found;
  for (const ConnectionOption& option : layout->options) {
    const std::string key = percentDecoded(uri.substr(option.begin, option.keyEnd - option.begin));
    for (const std::string_view proxy : kProxyOptions) {
      if (equalsIgnoringAsciiCase(key, proxy) &&
          std::find(found.begin(), found.end(), proxy) == found.end()) {
        found.push_back(proxy);
      }
    }
  }
  return found;
}

std::string_view secretOptionName(std::string_view writtenKey) {
  // libmongoc reads keys as written, but other readers of the string decode them, so a key that
  // spells a secret's name once decoded is one ("proxy%50assword").
  const std::string key = percentDecoded(writtenKey);
  for (const std::string_view name : kSecretOptionNames) {
    if (equalsIgnoringAsciiCase(key, name)) return name;
  }
  return {};
}

bool isSecretOption(std::string_view writtenKey, std::string_view decodedValue) {
  return !secretOptionName(writtenKey).empty() ||
         (namesMechanismProperties(writtenKey) &&
          findIgnoringAsciiCase(decodedValue, kSessionTokenProperty) != std::string_view::npos);
}

bool isKnownOptionName(std::string_view key) {
  static constexpr std::string_view kNames[] = {
      // libmongoc's, as it spells them after lower-casing a name
      "appname",
      "authmechanism",
      "authmechanismproperties",
      "authsource",
      "canonicalizehostname",
      "compressors",
      "connecttimeoutms",
      "directconnection",
      "gssapiservicename",
      "heartbeatfrequencyms",
      "journal",
      "loadbalanced",
      "localthresholdms",
      "maxidletimems",
      "maxpoolsize",
      "maxstalenessseconds",
      "minpoolsize",
      "readconcernlevel",
      "readpreference",
      "readpreferencetags",
      "replicaset",
      "retryreads",
      "retrywrites",
      "safe",
      "serverselectiontimeoutms",
      "serverselectiontryonce",
      "socketcheckintervalms",
      "sockettimeoutms",
      "srvmaxhosts",
      "srvservicename",
      "ssl",
      "sslallowinvalidcertificates",
      "sslallowinvalidhostnames",
      "sslcertificateauthorityfile",
      "sslclientcertificatekeyfile",
      "sslclientcertificatekeypassword",
      "tls",
      "tlsallowinvalidcertificates",
      "tlsallowinvalidhostnames",
      "tlscafile",
      "tlscertificatekeyfile",
      "tlscertificatekeyfilepassword",
      "tlsdisablecertificaterevocationcheck",
      "tlsdisableocspendpointcheck",
      "tlsinsecure",
      "w",
      "waitqueuemultiple",
      "waitqueuetimeoutms",
      "wtimeoutms",
      "zlibcompressionlevel",
      // the format's proxy options, which libmongoc ignores and other drivers read
      "proxyhost",
      "proxypassword",
      "proxyport",
      "proxyusername",
  };
  return isOneOfIgnoringAsciiCase(key, kNames);
}

bool isTlsOption(std::string_view key) {
  static constexpr std::string_view kTlsKeys[] = {
      "tls",
      "ssl",
      "tlsCAFile",
      "sslCertificateAuthorityFile",
      "tlsCertificateKeyFile",
      "sslClientCertificateKeyFile",
      "tlsCertificateKeyFilePassword",
      "sslClientCertificateKeyPassword",
      "tlsAllowInvalidCertificates",
      "sslAllowInvalidCertificates",
      "tlsAllowInvalidHostnames",
      "sslAllowInvalidHostnames",
      "tlsInsecure",
      "tlsDisableCertificateRevocationCheck",
      "tlsDisableOCSPEndpointCheck",
  };
  return isOneOfIgnoringAsciiCase(key, kTlsKeys);
}

std::string percentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::optional<char> escaped = percentEscapeAt(text, i);
    decoded.push_back(escaped.value_or(text[i]));
    if (escaped) i += 2;
  }
  return decoded;
}

DecodedText percentDecodedFrom(std::string_view text, std::size_t from) {
  DecodedText decoded;
  decoded.text.reserve(text.size() - from);
  decoded.origins.reserve(text.size() - from + 1);
  for (std::size_t i = from; i < text.size(); ++i) {
    const std::optional<char> escaped = percentEscapeAt(text, i);
    decoded.text.push_back(escaped.value_or(text[i]));
    decoded.origins.push_back(i);
    if (escaped) i += 2;
  }
  decoded.origins.push_back(text.size());
  return decoded;
}

std::vector<std::string> connectionSecrets(std::string_view uri) {
  std::vector<std::string> secrets;
  const std::optional<ConnectionStringLayout> layout = layoutOf(uri);
  if (!layout) return secrets;
  const auto add = [&](std::string_view written) {
    if (written.empty()) return;
    secrets.emplace_back(written);
    std::string decoded = percentDecoded(written);
    if (decoded != written) secrets.push_back(std::move(decoded));
  };
  if (layout->passwordColon) {
    const std::size_t begin = *layout->passwordColon + 1;
    add(uri.substr(begin, *layout->userInfoEnd - begin));
    // What the driver takes for the password when a raw "@" or "/" cuts it short.
    if (const std::size_t cut = findUnescaped(uri, begin, *layout->userInfoEnd, "@/");
        cut != kNone) {
      add(uri.substr(begin, cut - begin));
    }
  }
  for (const ConnectionOption& option : layout->options) {
    if (option.secret) add(uri.substr(option.valueBegin, option.end - option.valueBegin));
  }
  return secrets;
}

std::vector<SecretPiece> secretPieces(std::string_view uri) {
  std::vector<SecretPiece> pieces;
  const std::optional<ConnectionStringLayout> layout = layoutOf(uri);
  if (!layout) return pieces;
  // The pieces of [begin, end) between the unescaped `separators`, from the first `firstCut` on.
  const auto cut = [&](std::size_t begin, std::size_t end, std::string_view firstCut,
                       std::string_view separators) {
    const std::size_t first = findUnescaped(uri, begin, end, firstCut);
    if (first == kNone) return;
    for (std::size_t piece = first + 1; piece <= end;) {
      const std::size_t found = findUnescaped(uri, piece, end, separators);
      const std::size_t stop = found == kNone ? end : found;
      const std::string_view written = uri.substr(piece, stop - piece);
      const char after = stop < uri.size() ? uri[stop] : '\0';
      if (!written.empty()) {
        pieces.push_back({std::string(written), after});
        std::string decoded = percentDecoded(written);
        if (decoded != written) pieces.push_back({std::move(decoded), after});
      }
      piece = stop + 1;
    }
  };
  // Behind a raw "@" or "/" the driver reads hosts with ports, and a path, out of the password.
  if (layout->passwordColon) cut(*layout->passwordColon + 1, *layout->userInfoEnd, "@/", "@/?:,");
  for (const ConnectionOption& option : layout->options) {
    if (option.secret) cut(option.valueBegin, option.end, "&", "&");
  }
  return pieces;
}

}  // namespace zanfo::connections

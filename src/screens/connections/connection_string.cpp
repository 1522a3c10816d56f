#include "screens/connections/connection_string.h"

#include <algorithm>
#include <initializer_list>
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

struct RawCharacter {
  char character;
  std::string_view escape;
};

// What `part` (as written) holds of `forbidden` that no backslash escapes, as a clause:
// "password holds a raw "@" and "/": write them as %40 and %2F".
std::optional<std::string> rawCharactersIn(std::string_view part, std::string_view partName,
                                           std::initializer_list<RawCharacter> forbidden) {
  std::vector<RawCharacter> found;
  for (const RawCharacter& raw : forbidden) {
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (part[i] == '\\') {
        ++i;
      } else if (part[i] == raw.character) {
        found.push_back(raw);
        break;
      }
    }
  }
  if (found.empty()) return std::nullopt;
  const auto list = [&](auto&& item) {
    std::string text;
    for (std::size_t i = 0; i < found.size(); ++i) {
      if (i > 0) text += i + 1 == found.size() ? " and " : ", ";
      text += item(found[i]);
    }
    return text;
  };
  return std::string(partName) + " holds a raw " +
         list([](const RawCharacter& r) { return '"' + std::string(1, r.character) + '"'; }) +
         ": write " + (found.size() == 1 ? "it" : "them") + " as " +
         list([](const RawCharacter& r) { return std::string(r.escape); });
}

constexpr RawCharacter kAt{'@', "%40"};
constexpr RawCharacter kColon{':', "%3A"};
constexpr RawCharacter kSlash{'/', "%2F"};

// What to say of a value that a raw "&" cuts: the part after it may belong to the value, or be
// an option written after it, so both ways out are given, naming only the option.
std::string rawAmpersandClause(std::string_view uri, const ConnectionOption& option) {
  // The value's option as written: its own key, or the secret's after its ";".
  const std::size_t nameBegin = option.secretAfterSemicolon() ? option.cutBegin + 1 : option.begin;
  const std::size_t nameEnd =
      option.secretAfterSemicolon() ? option.secretBegin - 1 : option.keyEnd;
  const std::string name(uri.substr(nameBegin, nameEnd - nameBegin));
  if (option.rawAmpersand == ConnectionOption::RawAmpersand::kBeforeAPartWithoutEquals) {
    return "value of " + name +
           R"( holds a raw "&" before a part without "=", which the driver refuses: write & as )"
           "%26 if that part belongs to " +
           name + R"(, or write that option with its "=" before )" + name;
  }
  return "value of " + name +
         R"( holds a raw "&" before a part that the driver would read as an option: write & as )"
         "%26 if that part belongs to " +
         name + ", or put that option before " + name;
}

// Whether options written after a "?" that no "/" precedes would expose a secret: the driver
// reads everything up to the first "/" as user information and hosts, so an "@" there ends what
// it takes for the user information, which carries the string's password with it to the host
// after that "@", and a secret option there is sent out as part of a host name to resolve.
// Escaped or not, an "@" counts.
bool optionsBeforeTheSlashExposeASecret(std::string_view uri,
                                        const ConnectionStringLayout& layout) {
  const std::size_t slash = std::min(uri.find('/', layout.hostsEnd), uri.size());
  if (uri.substr(layout.hostsEnd, slash - layout.hostsEnd).find('@') != std::string_view::npos &&
      !connectionSecrets(uri).empty()) {
    return true;
  }
  return std::any_of(
      layout.options.begin(), layout.options.end(),
      [&](const ConnectionOption& option) { return option.secret && option.begin < slash; });
}

}  // namespace

std::optional<std::string> misreadByTheDriver(std::string_view uri, Misreadings which) {
  const std::optional<ConnectionStringLayout> layout = layoutOf(uri);
  if (!layout) return std::nullopt;
  const bool all = which == Misreadings::kAll;
  std::vector<std::string> clauses;
  // A user name that the driver cuts short sends no secret elsewhere where there is none.
  if (layout->userInfoEnd && (all || !connectionSecrets(uri).empty())) {
    const std::size_t userBegin = uri.find("://") + 3;
    const std::size_t userEnd = layout->passwordColon.value_or(*layout->userInfoEnd);
    if (std::optional<std::string> user = rawCharactersIn(
            uri.substr(userBegin, userEnd - userBegin), "user name", {kAt, kSlash})) {
      clauses.push_back(std::move(*user));
    }
    if (layout->passwordColon) {
      const std::size_t begin = *layout->passwordColon + 1;
      if (std::optional<std::string> password = rawCharactersIn(
              uri.substr(begin, *layout->userInfoEnd - begin), "password", {kAt, kColon, kSlash})) {
        clauses.push_back(std::move(*password));
      }
    }
  }
  // libmongoc reads the host list up to the first "/": an SRV host takes in the options (and any
  // "@" in them, which then reads as a host holding an "@" beside the password), and a list of
  // hosts holding a "?" is refused.
  if (layout->hostsEnd < uri.size() && uri[layout->hostsEnd] == '?' &&
      (all || optionsBeforeTheSlashExposeASecret(uri, *layout))) {
    // A clause goes after "The " or "; the ".
    clauses.emplace_back(kOptionsNeedASlash.substr(std::string_view("The ").size()));
  }
  for (const ConnectionOption& option : layout->options) {
    if (option.rawAmpersand == ConnectionOption::RawAmpersand::kNone) continue;
    if (!all && !option.secret) continue;
    clauses.push_back(rawAmpersandClause(uri, option));
  }
  if (clauses.empty()) return std::nullopt;
  std::string message = "The " + clauses.front();
  for (std::size_t i = 1; i < clauses.size(); ++i)
    message += "; the " + clauses[i];
  return message;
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
  // An option keeps its key unless the secret is its own, when it goes whole.
  const auto keepsKey = [](const ConnectionOption& o) { return o.cutBegin > o.begin || !o.secret; };
  const bool keptTlsOption =
      std::any_of(layout->options.begin(), layout->options.end(),
                  [&](const ConnectionOption& o) { return keepsKey(o) && isTlsOption(keyOf(o)); });
  bool tlsImplied = false;
  std::vector<std::string_view> kept;
  for (const ConnectionOption& option : layout->options) {
    if (!option.secret) {
      kept.push_back(uri.substr(option.begin, option.end - option.begin));
    } else if (keepsKey(option)) {
      kept.push_back(uri.substr(option.begin, option.cutBegin - option.begin));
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
  // A malformed string can show a new secret once one is gone (removing an option that holds a
  // "/" moves where the host list seems to end), so the rounds go on until none is left. Every
  // round that changes the text makes it shorter, so they end.
  std::string stripped = stripOnce(uri);
  for (std::string again = stripOnce(stripped); again != stripped; again = stripOnce(stripped)) {
    stripped = std::move(again);
  }
  return stripped;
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

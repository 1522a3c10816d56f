#include "screens/connections/connection_string_doubts.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "base/ascii_case.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_layout.h"

namespace zanfo::connections {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Where the driver's reading puts its parts.
struct DriversParts {
  std::size_t afterScheme = 0;
  std::size_t slash = 0;            // the first "/" behind "://", or the end
  std::size_t userInfoEnd = kNone;  // its "@" before that "/" (U), or kNone
  std::size_t hostsBegin = 0;
  std::size_t optionsBegin = 0;  // the "?" after that "/" (O), or the end
};

DriversParts driversParts(std::string_view uri) {
  DriversParts parts;
  parts.afterScheme = uri.find("://") + 3;
  parts.slash = std::min(findUnescaped(uri, parts.afterScheme, uri.size(), "/"), uri.size());
  parts.userInfoEnd = findUnescaped(uri, parts.afterScheme, parts.slash, "@");
  parts.hostsBegin = parts.userInfoEnd == kNone ? parts.afterScheme : parts.userInfoEnd + 1;
  parts.optionsBegin =
      parts.slash == uri.size()
          ? uri.size()
          : std::min(findUnescaped(uri, parts.slash + 1, uri.size(), "?"), uri.size());
  return parts;
}

// What one pass over the "@"s, ":"s and "?"s behind "://" finds.
struct AtsAndColons {
  bool atThatCouldEndAPassword = false;  // 1
  bool atInAHost = false;                // 4
  bool questionInTheHosts = false;       // 5
};

AtsAndColons readAtsAndColons(std::string_view uri, const DriversParts& parts) {
  AtsAndColons found;
  bool colonBefore = false;
  bool inBrackets = false;
  for (std::size_t i = parts.afterScheme; i < uri.size(); ++i) {
    const char c = uri[i];
    const bool inHosts = i >= parts.hostsBegin && i < parts.slash;
    // A bracketed address begins a host and closes at "]", or where no address goes on: at a ","
    // or the host list's end. Its colons are no password's.
    if (inBrackets && (c == ']' || c == ',' || !inHosts)) inBrackets = false;
    if (c == '[' && inHosts && (i == parts.hostsBegin || uri[i - 1] == ',')) inBrackets = true;
    if (c == ':' && !inBrackets) colonBefore = true;
    if (c == '@' && i != parts.userInfoEnd) {
      if (colonBefore) {
        found.atThatCouldEndAPassword = true;
      } else if (inHosts) {
        found.atInAHost = true;
      }
    }
    if (c == '?' && inHosts) found.questionInTheHosts = true;
  }
  return found;
}

// A secret option written before the options the driver reads: its name, and whether a "?" in
// the host list or the user information comes before it.
struct MisplacedSecretOption {
  std::string_view name;
  bool afterAQuestionMark = false;
};

// The first secret option among the key=value parts of the text before the options the driver
// reads, cut at "?", "&", ";", "/" and "@".
std::optional<MisplacedSecretOption> misplacedSecretOption(std::string_view uri,
                                                           const DriversParts& driver) {
  std::vector<KeyValuePart> parts;
  const std::size_t to = driver.optionsBegin;
  for (std::size_t begin = driver.afterScheme; begin < to;) {
    const std::size_t end = std::min(uri.find_first_of("?&;/@", begin), to);
    const std::size_t equals = uri.substr(begin, end - begin).find('=');
    parts.push_back({begin, equals == kNone ? kNone : begin + equals, end});
    begin = end + 1;
  }
  const std::size_t secret = firstSecretPart(uri, parts);
  if (secret == parts.size()) return std::nullopt;
  const KeyValuePart& part = parts[secret];
  const std::string_view name = secretOptionName(uri.substr(part.begin, part.equals - part.begin));
  const std::size_t firstQuestion = uri.find('?', driver.afterScheme);
  return MisplacedSecretOption{name.empty() ? kMechanismPropertiesOption : name,
                               firstQuestion < std::min(part.begin, driver.slash)};
}

// What to say of a value that a raw "&" cuts: the part after it may belong to the value, or be
// an option written after it, so both ways out are given, naming only the option.
std::string rawAmpersandWords(std::string_view uri, const ConnectionOption& option) {
  // The value's option as written: its own key, or the secret's after its ";".
  const std::size_t nameBegin = option.secretAfterSemicolon() ? option.cutBegin + 1 : option.begin;
  const std::size_t nameEnd =
      option.secretAfterSemicolon() ? option.secretBegin - 1 : option.keyEnd;
  const std::string name(uri.substr(nameBegin, nameEnd - nameBegin));
  if (option.rawAmpersand == ConnectionOption::RawAmpersand::kBeforeAPartWithoutEquals) {
    return "The value of " + name +
           R"( holds a raw "&" before a part without "=", which the driver refuses: write & as )"
           "%26 if that part belongs to " +
           name + R"(, or write that option with its "=" before )" + name;
  }
  return "The value of " + name +
         R"( holds a raw "&" before a part that the driver would read as an option: write & as )"
         "%26 if that part belongs to " +
         name + ", or put that option before " + name;
}

// Whether the text without a scheme holds a ":" before an "@": a password could stand there.
bool colonBeforeAnAt(std::string_view text) {
  const std::size_t colon = text.find(':');
  return colon != kNone && text.find('@', colon) != kNone;
}

}  // namespace

WrittenReading readAsWritten(std::string_view uri) {
  WrittenReading reading;
  const bool secretOption = !uri.empty() && [&] {
    // A "key=value" part anywhere, between "?", "&", ";", "/" and "@", that is a secret option.
    for (std::size_t begin = 0; begin <= uri.size();) {
      const std::size_t end = std::min(uri.find_first_of("?&;/@", begin), uri.size());
      const std::string_view part = uri.substr(begin, end - begin);
      if (const std::size_t equals = part.find('=');
          equals != kNone &&
          isSecretOption(part.substr(0, equals), percentDecoded(part.substr(equals + 1)))) {
        return true;
      }
      begin = end + 1;
    }
    return false;
  }();
  if (!hasScheme(uri)) {
    reading.holdsASecret = secretOption || colonBeforeAnAt(uri);
    return reading;
  }

  const DriversParts parts = driversParts(uri);
  const AtsAndColons found = readAtsAndColons(uri, parts);
  const std::string_view userInfo =
      parts.userInfoEnd == kNone
          ? std::string_view()
          : uri.substr(parts.afterScheme, parts.userInfoEnd - parts.afterScheme);
  const std::size_t passwordColon = findUnescaped(userInfo, 0, userInfo.size(), ":");
  reading.holdsASecret =
      secretOption || (passwordColon != kNone && passwordColon + 1 < userInfo.size());

  // Each doubt once, by its words: a string of many options may name many.
  std::unordered_map<std::string, std::size_t> doubtByWords;
  const auto add = [&reading, &doubtByWords](std::string words, bool refusedAtSave) {
    const auto [found, isNew] = doubtByWords.try_emplace(words, reading.doubts.size());
    if (isNew) {
      reading.doubts.push_back({std::move(words), refusedAtSave});
    } else {
      Doubt& doubt = reading.doubts[found->second];
      doubt.refusedAtSave = doubt.refusedAtSave || refusedAtSave;
    }
  };
  if (found.atThatCouldEndAPassword) {
    add(std::string(kAtThatCouldEndAPassword), true);
    reading.secretsLocated = false;
  }
  if (const std::size_t question = userInfo.find('?');
      question != kNone && userInfo.find('=', question) != kNone) {
    if (passwordColon != kNone && passwordColon < question) {
      add(std::string(kQuestionMarkInThePassword), true);
    } else {
      add(std::string(kOptionsNeedASlash), reading.holdsASecret);
    }
    reading.secretsLocated = false;
  }
  if (const std::optional<MisplacedSecretOption> misplaced = misplacedSecretOption(uri, parts)) {
    add(misplaced->afterAQuestionMark ? std::string(kOptionsNeedASlash)
                                      : "The option " + std::string(misplaced->name) +
                                            R"( is written where the driver reads no option: )"
                                            R"(options go after a "?")",
        true);
    reading.secretsLocated = false;
  }
  if (found.atInAHost) add(std::string(kAtInTheUserName), reading.holdsASecret);
  if (found.questionInTheHosts) add(std::string(kOptionsNeedASlash), false);
  if (const std::optional<ConnectionStringLayout> layout = layoutOf(uri)) {
    for (const ConnectionOption& option : layout->options) {
      if (option.rawAmpersand != ConnectionOption::RawAmpersand::kNone) {
        add(rawAmpersandWords(uri, option), option.secret);
      }
    }
  }
  return reading;
}

std::string joinedWords(const std::vector<Doubt>& doubts) {
  std::string message;
  for (const Doubt& doubt : doubts) {
    if (message.empty()) {
      message = doubt.words;
    } else {
      // "The ..." goes on as "; the ...".
      message += "; " + std::string(1, asciiLower(doubt.words.front())) + doubt.words.substr(1);
    }
  }
  return message;
}

}  // namespace zanfo::connections

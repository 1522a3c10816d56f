#include "screens/connections/connection_string_reading.h"

#include <algorithm>
#include <string>

#include "base/text_as_read.h"
#include "base/utf8.h"
#include "screens/connections/option_names.h"
#include "screens/connections/percent_decoding.h"

namespace zanfo::connections {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Whether the "[" at `open` begins a bracketed address: a "]" closes it before the next host or
// the host list's end. One that none closes is a name, whose ":" is any other ":".
bool closesBeforeTheNextHost(std::string_view uri, std::size_t open, std::size_t hostsEnd) {
  const std::size_t stop = uri.substr(0, hostsEnd).find_first_of("],", open);
  return stop != kNone && uri[stop] == ']';
}

// The driver's parts before the options.
void readParts(std::string_view uri, ConnectionStringReading& reading) {
  reading.slash = std::min(findUnescaped(uri, reading.afterScheme, uri.size(), "/"), uri.size());
  reading.userInfoEnd = findUnescaped(uri, reading.afterScheme, reading.slash, "@");
  if (reading.userInfoEnd != kNone) {
    reading.passwordColon = findUnescaped(uri, reading.afterScheme, reading.userInfoEnd, ":");
  }
  reading.hostsBegin = reading.userInfoEnd == kNone ? reading.afterScheme : reading.userInfoEnd + 1;
  reading.optionsBegin =
      reading.slash == uri.size()
          ? uri.size()
          : std::min(findUnescaped(uri, reading.slash + 1, uri.size(), "?"), uri.size());
}

// One pass over the "@"s, ":"s and "?"s behind "://": which "@"s could end a password, and so
// where the password as hidden begins and ends. Such an "@" is not U and has a ":" before it
// that is not inside a bracketed address: a port's ":" too, since a raw "/" or "?" in a password
// makes the driver read the password's start as a host and port.
void readAtsAndColons(std::string_view uri, ConnectionStringReading& reading) {
  std::size_t firstColon = kNone;
  std::size_t lastAt = kNone;
  bool inBrackets = false;
  bool escaped = false;
  for (std::size_t i = reading.afterScheme; i < uri.size(); ++i) {
    const char c = uri[i];
    const bool escapedHere = escaped;
    escaped = !escaped && c == '\\';
    // An "@" escaped before the user information's end is the escape's doubt, whose words name
    // the "\" that causes it.
    if (c == '@' && escapedHere && i < reading.slash &&
        (reading.userInfoEnd == kNone || i < reading.userInfoEnd)) {
      continue;
    }
    const bool inHosts = i >= reading.hostsBegin && i < reading.slash;
    if (inBrackets && (c == ']' || !inHosts)) inBrackets = false;
    // The search for the "]" stops at the next ",", so each host is searched once.
    if (c == '[' && inHosts && (i == reading.hostsBegin || uri[i - 1] == ',')) {
      inBrackets = closesBeforeTheNextHost(uri, i, reading.slash);
    }
    if (c == ':' && !inBrackets && firstColon == kNone) firstColon = i;
    if (c == '@' && i != reading.userInfoEnd) {
      if (firstColon != kNone) {
        lastAt = i;
      } else if (inHosts) {
        reading.atInAHost = true;
      }
    }
    if (c == '?' && inHosts) reading.questionInTheHosts = true;
  }
  reading.atThatCouldEndAPassword = lastAt != kNone;
  if (reading.atThatCouldEndAPassword) {
    reading.passwordBegin = firstColon;
    reading.passwordEnd = lastAt;
  } else if (reading.passwordColon != kNone) {
    reading.passwordBegin = reading.passwordColon;
    reading.passwordEnd = reading.userInfoEnd;
  }
}

// Whether the value of the option named `key` takes in the parts after raw "&"s that are the
// rest of it: a secret option's, or authMechanismProperties', whose properties can carry one.
bool runsOnPastRawAmpersands(std::string_view key) {
  return !secretOptionName(key).empty() || namesMechanismProperties(key);
}

// Widening 1: where the option's name ends as meant, at its first character that reads as "=",
// and its value begins behind it.
void readMeantSign(std::string_view uri, ReadOption& option) {
  const std::string_view key = uri.substr(option.begin, option.keyEnd - option.begin);
  const std::size_t sign = firstCharacterReadAs(key, '=');
  if (sign == kNone) {
    option.meantKeyEnd = option.keyEnd;
    option.meantValueBegin = option.keyEnd < option.end ? option.keyEnd + 1 : option.end;
    return;
  }
  option.meantKeyEnd = option.begin + sign;
  option.meantValueBegin =
      option.begin + static_cast<std::size_t>(characterEnd(key, static_cast<std::int64_t>(sign)));
}

void readOptions(std::string_view uri, ConnectionStringReading& reading) {
  if (reading.optionsBegin == uri.size()) return;
  std::size_t head = kNone;  // the option whose value takes in the parts after it
  for (std::size_t begin = reading.optionsBegin + 1; begin < uri.size();) {
    ReadOption option;
    option.begin = begin;
    option.end = std::min(findUnescaped(uri, begin, uri.size(), "&"), uri.size());
    option.keyEnd = std::min(findUnescaped(uri, begin, option.end, "="), option.end);
    readMeantSign(uri, option);
    option.valueEnd = option.end;
    const std::string_view key = uri.substr(begin, option.keyEnd - begin);
    const std::string_view meantKey = uri.substr(begin, option.meantKeyEnd - begin);
    const std::string_view value =
        uri.substr(option.valueBegin(), option.end - option.valueBegin());
    const bool withoutEquals = option.keyEnd == option.end;
    if (head != kNone &&
        (withoutEquals || (!isKnownOptionName(key) && !isSecretOption(meantKey, value)))) {
      ReadOption& taker = reading.options[head];
      taker.valueEnd = option.end;
      if (taker.rawAmpersand == ReadOption::RawAmpersand::kNone) {
        taker.rawAmpersand = withoutEquals ? ReadOption::RawAmpersand::kBeforeAPartWithoutEquals
                                           : ReadOption::RawAmpersand::kBeforeAnOption;
      }
      option.restOfAValue = true;
    } else {
      head = runsOnPastRawAmpersands(meantKey) ? reading.options.size() : kNone;
    }
    reading.options.push_back(option);
    begin = option.end + 1;
  }
  // Whether a value carries a secret is decided over all of it
  // ("SERVICE_NAME:a&AWS_SESSION_TOKEN:t" does). What the driver does not read is never known to
  // be safe, whatever its name: the option's value is a secret.
  bool headIsSecret = false;
  for (ReadOption& option : reading.options) {
    const bool unread = !isKnownOptionName(uri.substr(option.begin, option.keyEnd - option.begin));
    if (option.restOfAValue) {
      // Part of the value before it where that value is a secret; else, to the driver, an option
      // it does not read (the program takes in only such parts).
      option.secret = !headIsSecret && unread;
      continue;
    }
    option.secret =
        unread ||
        isSecretOption(uri.substr(option.begin, option.meantKeyEnd - option.begin),
                       uri.substr(option.valueBegin(), option.valueEnd - option.valueBegin()));
    headIsSecret = option.secret;
  }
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

std::optional<ConnectionStringReading> readConnectionString(std::string_view text) {
  const std::size_t scheme = text.find("://");
  if (scheme == kNone) return std::nullopt;
  ConnectionStringReading reading;
  reading.afterScheme = scheme + 3;
  readParts(text, reading);
  readAtsAndColons(text, reading);
  readOptions(text, reading);
  return reading;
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

}  // namespace zanfo::connections

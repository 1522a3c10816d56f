#include "screens/workspace/connection_mask.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/ascii_pattern_automaton.h"
#include "base/ascii_pattern_marks.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/secret_names.h"

namespace zanfo::workspace {
namespace {

// A span of the text and what is shown in its place.
struct Replacement {
  std::size_t begin;
  std::size_t end;
  std::string_view with;
};

// Where a password could stand whatever the reading: from the first ":" between "://" and the
// first "@" behind it up to that "@", wherever that "@" stands (behind the host too:
// "db:27017/team@2024").
std::optional<Replacement> firstAtSpan(std::string_view text) {
  const std::size_t scheme = text.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  const std::size_t begin = scheme + 3;
  const std::size_t at = text.find('@', begin);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t colon = text.substr(begin, at - begin).find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  return Replacement{begin + colon, at, kPasswordMask};
}

// What is masked: the first "@"'s span, and the secrets the reading hides (the password as
// hidden, the secret options' values, what follows a secret's name written where the driver does
// not read it), as runs that do not overlap. A run is shown as a password's mask where a
// password's ":" opens it.
std::vector<Replacement> secretSpans(std::string_view text,
                                     const connections::ConnectionStringReading& reading) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::vector<Replacement> spans;
  if (const std::optional<Replacement> first = firstAtSpan(text)) spans.push_back(*first);
  if (reading.passwordBegin != kNone)
    spans.push_back({reading.passwordBegin, reading.passwordEnd, kPasswordMask});
  // An option that begins inside the password as hidden is part of it, as the copy kept drops it.
  for (const connections::ReadOption& option : reading.options) {
    if (option.secret && !reading.inThePassword(option)) {
      spans.push_back({option.hiddenBegin(), option.valueEnd, kSecretMask});
    }
  }
  // A secret's name written where the driver does not read it (stuck to another value, in a
  // name) still shows where its value stands.
  for (auto [begin, end] : connections::secretValuesWrittenElsewhere(text)) {
    // Where the driver takes it for part of the user information, the password's mask hides it
    // and the hosts after it show.
    if (reading.passwordEnd != kNone && begin <= reading.passwordEnd) {
      end = std::min(end, reading.passwordEnd);
      if (begin == end) continue;
    }
    spans.push_back({begin, end, kSecretMask});
  }
  std::sort(spans.begin(), spans.end(), [](const Replacement& a, const Replacement& b) {
    return a.begin != b.begin ? a.begin < b.begin : a.with.size() > b.with.size();
  });
  std::vector<Replacement> runs;
  for (const Replacement& span : spans) {
    if (!runs.empty() && span.begin < runs.back().end) {
      runs.back().end = std::max(runs.back().end, span.end);
    } else {
      runs.push_back(span);
    }
  }
  return runs;
}

// One round of masking: the secrets that the reading of `text` hides, and the first "@"'s span.
std::string maskOnce(std::string_view text) {
  const std::optional<connections::ConnectionStringReading> reading =
      connections::readConnectionString(text);
  if (!reading) return std::string(text);
  const std::vector<Replacement> spans = secretSpans(text, *reading);
  if (spans.empty()) return std::string(text);

  std::string masked;
  masked.reserve(text.size() + spans.size() * kPasswordMask.size());
  std::size_t copied = 0;
  for (const Replacement& span : spans) {
    masked.append(text.substr(copied, span.begin - copied));
    masked.append(span.with);
    copied = span.end;
  }
  masked.append(text.substr(copied));
  return masked;
}

}  // namespace

std::string maskConnectionString(std::string_view text) {
  // As with stripping, a malformed string can show a new secret once one is hidden, so rounds go
  // on while they change the text; a text that still changes after a few rounds (secrets nested
  // in secrets) shows nothing behind its "://", so the cost stays a few passes over the text.
  std::string masked = maskOnce(text);
  for (int round = 0; round < connections::kMostRoundsOfReading; ++round) {
    std::string again = maskOnce(masked);
    if (again == masked) return masked;
    masked = std::move(again);
  }
  const std::size_t scheme = text.find("://");
  return std::string(text.substr(0, scheme + 3)) + std::string(kSecretMask);
}

std::vector<std::string> withConnectionStringShownAs(std::span<const std::string_view> messages,
                                                     std::string_view uri,
                                                     std::string_view shownUri) {
  std::vector<std::string> shownMessages;
  shownMessages.reserve(messages.size());
  if (uri.empty()) {
    shownMessages.assign(messages.begin(), messages.end());
    return shownMessages;
  }
  const AsciiPattern pattern{uri, PatternStands::kAnywhere};
  const AsciiPatternAutomaton automaton(std::span(&pattern, 1));
  for (const std::string_view message : messages) {
    // Occurrences may overlap or touch: each run they cover shows the string once.
    const std::vector<bool> quoted = asciiPatternMarks(message, automaton);
    std::string shown;
    shown.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
      if (!quoted[i]) {
        shown.push_back(message[i]);
      } else if (i == 0 || !quoted[i - 1]) {
        shown.append(shownUri);
      }
    }
    shownMessages.push_back(std::move(shown));
  }
  return shownMessages;
}

std::string withConnectionStringShownAs(std::string_view message, std::string_view uri,
                                        std::string_view shownUri) {
  return std::move(withConnectionStringShownAs(std::span(&message, 1), uri, shownUri).front());
}

std::vector<std::string> shownDriverLines(std::span<const std::string_view> lines,
                                          std::string_view uri) {
  std::vector<std::string> shown = withConnectionStringShownAs(lines, uri, maskConnectionString(uri));
  for (std::string& line : shown)
    line = maskConnectionString(line);
  return shown;
}

}  // namespace zanfo::workspace

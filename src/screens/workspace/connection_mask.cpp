#include "screens/workspace/connection_mask.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/ascii_pattern_automaton.h"
#include "base/ascii_pattern_marks.h"
#include "base/utf8.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/percent_decoding.h"
#include "screens/connections/secret_names.h"
#include "screens/connections/secret_parts.h"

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
    const bool inThePassword = reading.passwordBegin != kNone &&
                               reading.passwordBegin < option.begin &&
                               option.begin < reading.passwordEnd;
    if (option.secret && !inThePassword) {
      spans.push_back({option.valueBegin(), option.valueEnd, kSecretMask});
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

// A text to hide in a message, anywhere or only where it stands as a word of its own, so that a
// short piece does not hide every word that holds its letters.
struct Hidden {
  std::string text;
  PatternStands where;
};

// A marked byte marks the whole UTF-8 character it belongs to, so that no mask splits one.
void widenToWholeCharacters(std::string_view message, std::vector<bool>& hidden) {
  for (std::size_t i = message.size(); i-- > 1;) {
    if (hidden[i] && isUtf8Continuation(message[i])) hidden[i - 1] = true;
  }
  for (std::size_t i = 0; i + 1 < message.size(); ++i) {
    if (hidden[i] && isUtf8Continuation(message[i + 1])) hidden[i + 1] = true;
  }
}

// What to hide in a message about `uri`: the whole of it where its secrets stand anywhere in it;
// its secrets anywhere; a piece that the driver cuts off
// where it stands before a raw "@" that the driver keeps in a host name ("raw@" of
// "SECRET2@raw@host") or as a word of its own ("yx8c" in "Failed to resolve 'yx8c'", "Yx8b" in
// `URI option "Yx8b"`).
std::vector<Hidden> hiddenIn(std::string_view uri, SecretsStand where) {
  std::vector<Hidden> hidden;
  if (where == SecretsStand::kAnywhereInTheString)
    hidden.push_back({std::string(uri), PatternStands::kAnywhere});
  for (std::string& secret : connections::connectionSecrets(uri))
    hidden.push_back({std::move(secret), PatternStands::kAnywhere});
  for (const auto& [begin, end] : connections::secretValuesWrittenElsewhere(uri)) {
    const std::string_view value = uri.substr(begin, end - begin);
    if (value.empty()) continue;
    hidden.push_back({std::string(value), PatternStands::kAnywhere});
    hidden.push_back({connections::percentDecoded(value), PatternStands::kAnywhere});
  }
  for (connections::SecretPiece& piece : connections::secretPieces(uri)) {
    if (piece.separatorAfter == '@') hidden.push_back({piece.text + '@', PatternStands::kAnywhere});
    hidden.push_back({std::move(piece.text), PatternStands::kAsAWord});
  }
  return hidden;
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

std::vector<std::string> maskSecrets(std::span<const std::string_view> messages,
                                     std::string_view uri, SecretsStand where) {
  const std::vector<Hidden> secrets = hiddenIn(uri, where);
  std::vector<AsciiPattern> patterns;
  patterns.reserve(secrets.size());
  for (const Hidden& secret : secrets)
    patterns.push_back({secret.text, secret.where});
  const AsciiPatternAutomaton automaton(patterns);
  std::vector<std::string> shownMessages;
  shownMessages.reserve(messages.size());
  for (const std::string_view message : messages) {
    // Without regard to ASCII case: the driver lower-cases what it reads as a host name, a piece
    // of a password among them. Occurrences are sought in the message as it came, so that
    // nothing is sought inside a mask; one pass marks them all, however many pieces a secret
    // falls into.
    std::vector<bool> hidden = asciiPatternMarks(message, automaton);
    widenToWholeCharacters(message, hidden);
    // Each run of hidden bytes becomes one mask, whatever it held.
    std::string shown;
    shown.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
      if (!hidden[i]) {
        shown.push_back(message[i]);
      } else if (i == 0 || !hidden[i - 1]) {
        shown.append(kSecretMask);
      }
    }
    shownMessages.push_back(maskConnectionString(shown));
  }
  return shownMessages;
}

std::string maskSecrets(std::string_view message, std::string_view uri, SecretsStand where) {
  return std::move(maskSecrets(std::span(&message, 1), uri, where).front());
}

}  // namespace zanfo::workspace

#include "screens/connections/secret_location.h"

#include <algorithm>
#include <array>

#include "base/ascii_case.h"
#include "platform/mongo/uri_parsing.h"
#include "screens/connections/aws_properties.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/driver_verdict.h"
#include "screens/connections/option_names.h"
#include "screens/workspace/connection_mask.h"

namespace zanfo::connections {
namespace {

// libmongoc's sentences that quote words of its own, never of the string: the schemes it expects
// and the authentication source it requires. Its sign an option needs, "=", is the only quote of
// its own it writes beside what it quotes of the string; no option it quotes for lacking one
// holds one.
constexpr std::array<std::string_view, 2> kDriversOwnPhrases = {
    "Invalid URI Schema, expecting 'mongodb://' or 'mongodb+srv://'",
    R"(GSSAPI and X509 require "$external" authSource)"};
constexpr std::string_view kDriversOwnSign = "=";

// `words` with every part they quote ("...", '...', [...]) masked, but for the driver's own
// words. A quote that does not close masks the rest, and so does one whose marks the string
// `uri` itself holds: where it ends cannot be told from the words.
std::string withQuotedPartsMasked(std::string_view words, std::string_view uri) {
  // The quote marks the string holds, found in one pass.
  bool held[4] = {};
  constexpr std::string_view kMarks = "\"'[]";
  for (const char c : uri) {
    if (const std::size_t mark = kMarks.find(c); mark != std::string_view::npos) held[mark] = true;
  }
  const auto holds = [&](char c) { return held[kMarks.find(c)]; };
  std::string shown;
  for (std::size_t i = 0; i < words.size();) {
    const auto phrase =
        std::find_if(kDriversOwnPhrases.begin(), kDriversOwnPhrases.end(),
                     [&](std::string_view own) { return words.substr(i, own.size()) == own; });
    if (phrase != kDriversOwnPhrases.end()) {
      shown.append(*phrase);
      i += phrase->size();
      continue;
    }
    const char open = words[i];
    const char close = open == '[' ? ']' : open;
    if (open != '"' && open != '\'' && open != '[') {
      shown.push_back(words[i++]);
      continue;
    }
    shown.push_back(open);
    if (holds(open) || holds(close)) {
      shown.append(workspace::kSecretMask);
      return shown;
    }
    const std::size_t end = std::min(words.find(close, i + 1), words.size());
    const std::string_view quoted = words.substr(i + 1, end - i - 1);
    shown.append(quoted == kDriversOwnSign ? quoted : workspace::kSecretMask);
    if (end < words.size()) shown.push_back(close);
    i = end + 1;
  }
  return shown;
}

// The words for a string that writes the session token in authMechanismProperties where the
// driver does not read it (widening 1 of its reading finds it), or nothing where it writes none:
// the driver asked reads no token. Where a later authMechanismProperties that the driver reads
// stands after the token's, the driver keeps that one, and the words say so.
std::optional<std::string_view> tokenTheDriverIgnores(std::string_view uri) {
  const std::optional<ConnectionStringReading> reading = readConnectionString(uri);
  if (!reading) return std::nullopt;
  const auto token =
      std::find_if(reading->options.begin(), reading->options.end(), [&](const ReadOption& o) {
        return o.secret && namesMechanismProperties(uri.substr(o.begin, o.meantKeyEnd - o.begin));
      });
  if (token == reading->options.end()) return std::nullopt;
  // The driver reads an option's name as written, in any case.
  const auto readByTheDriver = [&](const ReadOption& o) {
    return equalsIgnoringAsciiCase(uri.substr(o.begin, o.keyEnd - o.begin),
                                   kMechanismPropertiesOption);
  };
  const bool replacedLater =
      readByTheDriver(*token) && std::any_of(token + 1, reading->options.end(), readByTheDriver);
  return replacedLater ? kTokenInAReplacedOption : kTokenTheDriverIgnores;
}

}  // namespace

SecretsLocation locateSecrets(std::string_view uri) {
  WrittenReading written = readAsWritten(uri);
  SecretsLocation location;
  const platform::DriverReading driver = driverVerdictOn(uri);
  location.driverRefusal = driver.failure;
  location.tls = driver.tls;
  location.holdsASecret = written.holdsASecret;
  location.doubts = std::move(written.doubts);
  // Said where nothing else refuses the string already: a token written out of its place has
  // its own words.
  const bool refusedAlready = std::any_of(location.doubts.begin(), location.doubts.end(),
                                          [](const Doubt& doubt) { return doubt.refusedAtSave; });
  if (!refusedAlready && driver.signsInWithAws) {
    const AwsPropertiesRefusal aws = awsPropertiesRefusal(uri);
    const std::optional<std::string_view> ignored =
        driver.fetchesAwsCredentials ? tokenTheDriverIgnores(uri) : std::nullopt;
    if (aws.ofACharacter) {
      location.doubts.push_back({*aws.ofACharacter, true});
    } else if (ignored) {
      location.doubts.push_back({std::string(*ignored), true});
    } else if (aws.propertyNotRead) {
      location.doubts.push_back({std::string(kPropertyMongodbAwsDoesNotRead), true});
    }
    if (aws.optionsNotRead) location.doubts.push_back({*aws.optionsNotRead, true});
  }
  // What the driver refuses, it reads no part of: none is known to be safe. An empty text holds
  // nothing to keep.
  location.wholeStringIsSecret =
      !uri.empty() && (!written.secretsLocated || location.driverRefusal.has_value());
  return location;
}

bool wholeStringIsSecret(std::string_view uri) {
  return locateSecrets(uri).wholeStringIsSecret;
}

namespace {

std::string maskedAbout(std::string_view message, std::string_view uri, bool wholeString) {
  if (!wholeString) {
    return workspace::withConnectionStringShownAs(message, uri,
                                                  workspace::maskConnectionString(uri));
  }
  return withQuotedPartsMasked(
      workspace::withConnectionStringShownAs(message, uri, workspace::kSecretMask), uri);
}

}  // namespace

std::string maskedAbout(std::string_view message, std::string_view uri) {
  return maskedAbout(message, uri, wholeStringIsSecret(uri));
}

std::string maskedAbout(std::string_view message, std::string_view uri,
                        const SecretsLocation& where) {
  return maskedAbout(message, uri, where.wholeStringIsSecret);
}

}  // namespace zanfo::connections

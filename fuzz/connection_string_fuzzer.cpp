// Connection strings come from the user, the store and the keychain: reading host and port,
// removing the secrets and masking must take any bytes; stripping and masking are stable; what
// is stored or shown holds no secret; for every string libmongoc accepts, the stored copy reads
// to the same hosts, user, database and options as the string itself, and keeps no option that
// libmongoc ignores, whose value its card shows as bullets; what is refused as misread is what
// libmongoc would read otherwise, and what is not refused it reads as written. A string that
// libmongoc refuses is its own secret: Save keeps it in the keychain alone, its card shows
// bullets, and no 4-byte piece of it is stored, shown or quoted. So does, in a string libmongoc
// accepts but reads otherwise than it is written, everything between its "://" and the last "@"
// before its first "?" where the driver reads no user information, and everything between its
// "://" and its last "@" where the driver's user name or password holds a "?" and then an "=":
// Connect refuses the string. Every string that Connect and session restore let through
// libmongoc reads, with no proxy option that it would ignore, and it reads the string they hand
// it, without the options it ignores, as it reads the whole string; their words of refusal quote
// no piece of a secret; and the option names taken for the driver's are the ones libmongoc
// knows. The record's port is the port text read by the written rule.
#include <dlfcn.h>
#include <mongoc/mongoc.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ascii_case.h"
#include "driver_uri_reading.h"
#include "fuzz_check.h"
#include "meant_string.h"
#include "meant_string_faults.h"
#include "screens/connections/connection_copies.h"
#include "screens/connections/connection_refusal.h"
#include "screens/connections/connection_string.h"
#include "screens/connections/connection_string_reading.h"
#include "screens/connections/option_names.h"
#include "screens/connections/percent_decoding.h"
#include "screens/connections/secret_location.h"
#include "screens/workspace/connection_mask.h"
#include "secret_parts.h"

namespace {

using namespace zanfo;

using fuzzing::check;

// What is shown keeps no secret: where the masked text has a password or a secret option
// value, it is the mask.
void checkMasked(const std::string& masked) {
  for (const std::string& secret : testsupport::connectionSecrets(masked)) {
    check(secret.find(workspace::kSecretMask) != std::string::npos, "a shown secret is masked");
  }
}

// The format's proxy options: libmongoc ignores them, and the program reads them as options all
// the same, since other drivers do.
bool isProxyOptionName(std::string_view name) {
  for (const std::string_view proxy :
       {"proxyHost", "proxyPort", "proxyUsername", "proxyPassword"}) {
    if (equalsIgnoringAsciiCase(name, proxy)) return true;
  }
  return false;
}

// Whether the fuzz input, as an option name, is one that the program takes for an option and
// libmongoc does not know (after a secret, such a part is the rest of the secret's value).
bool isUnknownToTheDriver(std::string_view name) {
  const std::optional<bool> known = testsupport::driverKnowsOptionName(name);
  return known && !*known && !isProxyOptionName(name);
}

// Every option name of `uri` counts as the driver's exactly when libmongoc reads it (or it is a
// proxy option).
void checkOptionNames(std::string_view uri) {
  const auto reading = connections::readConnectionString(uri);
  if (!reading) return;
  for (const connections::ReadOption& option : reading->options) {
    if (option.keyEnd == option.end) continue;  // no "="
    const std::string_view name = uri.substr(option.begin, option.keyEnd - option.begin);
    if (const std::optional<bool> known = testsupport::driverKnowsOptionName(name)) {
      check(connections::isKnownOptionName(name) == (*known || isProxyOptionName(name)),
            "an option name counts as the driver's when libmongoc reads it");
    }
  }
}

// The driver's verdict asked of the string that keeps what decides it (driver_verdict.h) is
// its verdict on the whole string: what it reads, and the words it refuses it in, which are
// libmongoc's own.
void checkDriverVerdict(std::string_view uri) {
  for (const std::string& fault : testsupport::driverVerdictFaults(uri))
    check(false, fault.c_str());
}

bool holdsIgnoringCase(std::string_view text, std::string_view part) {
  return findIgnoringAsciiCase(text, part) != std::string_view::npos;
}

// Whether `text` is one or more of the mask's bullets and nothing else.
bool madeOfBullets(std::string_view text) {
  constexpr std::string_view kBullet = "\xE2\x80\xA2";
  if (text.empty() || text.size() % kBullet.size() != 0) return false;
  for (std::size_t at = 0; at < text.size(); at += kBullet.size()) {
    if (text.substr(at, kBullet.size()) != kBullet) return false;
  }
  return true;
}

// Whether a message that the driver forms from what it read of `uri` shows a piece of `secret`
// (cut at `separators`) as the driver quotes one: between `quote`s, or for an empty `quote` of
// three bytes or more anywhere; not where the driver's own words (`withoutSecret`) hold it.
bool showsAPiece(const std::string& message, std::string_view uri, std::string_view secret,
                 std::string_view separators, std::string_view quote,
                 std::string_view withoutSecret) {
  const std::string shown = connections::maskedAbout(message, uri);
  for (std::size_t begin = 0; begin <= secret.size();) {
    const std::size_t stop = std::min(secret.find_first_of(separators, begin), secret.size());
    const std::string_view piece = secret.substr(begin, stop - begin);
    const std::string quoted = std::string(quote) + std::string(piece) + std::string(quote);
    // A piece made of the mask's bullets alone (a secret may hold them) tells nothing the mask
    // does not.
    const bool telling = (quote.empty() ? piece.size() >= 3 : !piece.empty()) &&
                         !madeOfBullets(piece) && !holdsIgnoringCase(withoutSecret, quoted);
    if (telling && holdsIgnoringCase(shown, quoted)) return true;
    begin = stop + 1;
  }
  return false;
}

// Whether the "'" at `at` is an apostrophe inside a word ("property's"), not a quote.
bool isAnApostrophe(std::string_view text, std::size_t at) {
  return text[at] == '\'' && at > 0 && at + 1 < text.size() && isAsciiAlphanumeric(text[at - 1]) &&
         isAsciiAlphanumeric(text[at + 1]);
}

// The first `mark` of `text` from `from` on that quotes, not an apostrophe inside a word.
std::size_t findQuoteMark(std::string_view text, char mark, std::size_t from) {
  std::size_t at = text.find(mark, from);
  while (at != std::string_view::npos && isAnApostrophe(text, at))
    at = text.find(mark, at + 1);
  return at;
}

// The parts of `text` that stand between quotes ("...", '...') or brackets ([...]), as the
// driver's messages quote what they read.
std::vector<std::string_view> quotedParts(std::string_view text) {
  std::vector<std::string_view> parts;
  for (const auto& [open, close] : {std::pair{'"', '"'}, {'\'', '\''}, {'[', ']'}}) {
    for (std::size_t begin = findQuoteMark(text, open, 0); begin != std::string_view::npos;) {
      const std::size_t end = findQuoteMark(text, close, begin + 1);
      if (end == std::string_view::npos) break;
      parts.push_back(text.substr(begin + 1, end - begin - 1));
      begin = findQuoteMark(text, open, end + 1);
    }
  }
  return parts;
}

// The non-empty pieces of `secret` between the separators the driver cuts a secret at.
std::vector<std::string_view> piecesOf(std::string_view secret) {
  std::vector<std::string_view> pieces;
  for (std::size_t begin = 0; begin < secret.size();) {
    const std::size_t stop = std::min(secret.find_first_of("&=;:@/?,", begin), secret.size());
    if (stop > begin) pieces.push_back(secret.substr(begin, stop - begin));
    begin = stop + 1;
  }
  return pieces;
}

// The parts of `uri` that count as secret where libmongoc refuses it: everything behind its
// "://" (the whole of a text without one). Nothing for a string libmongoc reads, or the empty
// text.
std::vector<std::string> wholeStringSecretsOf(std::string_view uri) {
  if (uri.empty() || testsupport::driverUriReading(uri)) return {};
  const std::size_t scheme = uri.find("://");
  const std::size_t begin = scheme == std::string_view::npos ? 0 : scheme + 3;
  if (begin == uri.size()) return {};
  return {std::string(uri.substr(begin))};
}

// Where libmongoc ends the user information: the first "@" before the first "/" behind "://",
// where no backslash escapes either, or nothing.
std::optional<std::size_t> driversUserInformationEnd(std::string_view uri, std::size_t begin) {
  for (std::size_t i = begin; i < uri.size(); ++i) {
    if (uri[i] == '\\') {
      ++i;
    } else if (uri[i] == '/') {
      return std::nullopt;
    } else if (uri[i] == '@') {
      return i;
    }
  }
  return std::nullopt;
}

// The part of a string with a scheme whose text reads two ways: where an "@" that libmongoc does
// not end the user information at has a ":" before it behind "://" (bracketed text aside), from
// "://" to the last such "@"; where the user information as written holds a "?" and after it an
// "=", from "://" to the last "@". Nothing for any other string.
std::optional<std::string> misreadSecretOf(std::string_view uri) {
  const std::size_t scheme = uri.find("://");
  if (scheme == std::string_view::npos || !connections::hasScheme(uri)) return std::nullopt;
  const std::size_t begin = scheme + 3;
  const std::optional<std::size_t> userInformationEnd = driversUserInformationEnd(uri, begin);
  std::size_t end = std::string_view::npos;
  bool colon = false;
  int brackets = 0;
  for (std::size_t i = begin; i < uri.size(); ++i) {
    brackets += uri[i] == '[' ? 1 : uri[i] == ']' && brackets > 0 ? -1 : 0;
    colon = colon || (uri[i] == ':' && brackets == 0);
    if (uri[i] == '@' && colon && userInformationEnd != i) end = i;
  }
  if (userInformationEnd) {
    const std::string_view userInformation = uri.substr(begin, *userInformationEnd - begin);
    const std::size_t question = userInformation.find('?');
    if (question != std::string_view::npos &&
        userInformation.find('=', question) != std::string_view::npos) {
      end = uri.rfind('@');
    }
  }
  if (end == std::string_view::npos || end <= begin) return std::nullopt;
  return std::string(uri.substr(begin, end - begin));
}

// Whether `text` holds any 4-byte piece of `secret` (ASCII case aside).
bool holdsAFourBytePiece(std::string_view text, std::string_view secret) {
  for (std::size_t at = 0; at + 4 <= secret.size(); ++at) {
    if (findIgnoringAsciiCase(text, secret.substr(at, 4)) != std::string_view::npos) return true;
  }
  return false;
}

// `text` without the masks that stand in it.
std::string withoutMasks(std::string text) {
  for (const std::string_view mask : {workspace::kPasswordMask, workspace::kSecretMask}) {
    for (std::size_t at = text.find(mask); at != std::string::npos; at = text.find(mask, at))
      text.erase(at, mask.size());
  }
  return text;
}

// A string whose text reads two ways keeps no 4-byte piece of what counts as its secret in its
// stored copy (where Save keeps it), on its card, or in a quoted part of the words that refuse
// it, and Connect refuses it.
void checkMisreadSecretKept(const std::string& uri) {
  const std::optional<std::string> secret = misreadSecretOf(uri);
  if (!secret) return;
  const std::optional<std::string> refusal = connections::refusalToConnect(uri);
  check(refusal.has_value(), "a string that reads two ways is not sent");
  if (!connections::refusalToSave(connections::locateSecrets(uri))) {
    check(!holdsAFourBytePiece(connections::storedConnectionString(uri), *secret),
          "a string that reads two ways is not stored");
  }
  check(!holdsAFourBytePiece(withoutMasks(connections::shownSavedConnectionString(uri)), *secret),
        "a string that reads two ways is not shown");
  const std::string words = refusal.value_or("");
  for (const std::string_view part : quotedParts(words)) {
    check(!holdsAFourBytePiece(part, *secret), "its refusal quotes no piece of it");
  }
}

// Whether `word` stands in `text` (ASCII case aside) with no letter or digit right before or after.
bool holdsAsAWord(std::string_view text, std::string_view word) {
  for (std::size_t at = findIgnoringAsciiCase(text, word); at != std::string_view::npos;
       at = findIgnoringAsciiCase(text, word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !isAsciiAlphanumeric(text[at - 1])) &&
        (end == text.size() || !isAsciiAlphanumeric(text[end]))) {
      return true;
    }
  }
  return false;
}

// The words of a refusal of `uri` quote no piece of `secrets` that the driver could cut out of
// one at a separator: none stands in a quoted part, unless it stands in what the string shows
// masked, or in the words that refuse that, as well (then it is no telling piece: "h" of a
// password "h" beside the host "h", "mongodb" of a secret beside the driver's "expecting
// 'mongodb://'"). The characters the program's own words quote ("\", "\:", "@", the one stray
// character before a token's name) are none: one byte tells nothing of a secret.
void checkQuotesNoPiece(const std::string& refusal, std::string_view uri,
                        const std::vector<std::string>& secrets) {
  const std::string shown = wholeStringSecretsOf(uri).empty() ? workspace::maskConnectionString(uri)
                                                              : std::string(workspace::kSecretMask);
  const std::string shownRefusal = connections::refusalToConnect(shown).value_or("");
  std::vector<std::string_view> quoted = quotedParts(refusal);
  std::erase_if(quoted, [](std::string_view part) {
    return part.size() == 1 || (!part.empty() && part.size() <= 2 &&
                                part.find_first_not_of("\\:@/?=&,") == std::string_view::npos);
  });
  for (const std::string& secret : secrets) {
    for (const std::string_view piece : piecesOf(secret)) {
      if (holdsAsAWord(shown, piece) || holdsAsAWord(shownRefusal, piece)) continue;
      for (const std::string_view part : quoted) {
        check(!holdsAsAWord(part, piece), "a refusal quotes no piece of a secret");
      }
    }
  }
}

// The secrets of `uri` as the program reads them, whole and as the driver cuts them, and all of
// a string that is its own secret.
std::vector<std::string> secretsOf(std::string_view uri) {
  std::vector<std::string> secrets = testsupport::connectionSecrets(uri);
  for (std::string& secret : wholeStringSecretsOf(uri))
    secrets.push_back(std::move(secret));
  for (testsupport::SecretPiece& piece : testsupport::secretPieces(uri))
    secrets.push_back(std::move(piece.text));
  return secrets;
}

// Whether `text` names a secret (a secret option, authMechanismProperties, the session token),
// as written or %-decoded, in any case: the rule of secrets' names judges such a text.
bool namesASecret(std::string_view text) {
  const std::string decoded = testsupport::decodedByTheOracle(text);
  for (const std::string_view name :
       {"tlsCertificateKeyFilePassword", "sslClientCertificateKeyPassword", "proxyPassword",
        "authMechanismProperties", "AWS_SESSION_TOKEN"}) {
    if (holdsIgnoringCase(text, name) || holdsIgnoringCase(decoded, name)) return true;
  }
  return false;
}

// libmongoc's own texts: every 4-byte piece of each run of four or more printable bytes in its
// library file. A message's piece found there is the driver's own word, wherever it stands.
const std::unordered_set<std::string>& driversOwnPieces() {
  static const std::unordered_set<std::string> pieces = [] {
    Dl_info library{};
    dladdr(reinterpret_cast<void*>(&mongoc_uri_new_with_error), &library);
    std::ifstream file(library.dli_fname != nullptr ? library.dli_fname : "", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    std::unordered_set<std::string> found;
    std::size_t run = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
      if (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] < 0x7F) {
        ++run;
        continue;
      }
      for (std::size_t begin = i - run; run >= 4 && begin + 4 <= i; ++begin)
        found.insert(bytes.substr(begin, 4));
      run = 0;
    }
    check(!found.empty(), "libmongoc's library file is read");
    return found;
  }();
  return pieces;
}

// The driver's words that refuse a string it reads no part of show nothing of it: every 4-byte
// piece of them outside the masks that the string holds (ASCII case aside) is libmongoc's own.
// A piece with a blank in it may join two of libmongoc's texts (a sentence, then the
// instructions it puts after it), and is left out: what it quotes of a string stands in quotes.
void checkDriversWordsShowNoPiece(const std::string& words, std::string_view uri) {
  const std::size_t scheme = uri.find("://");
  const std::string secret =
      asciiLowered(std::string(uri.substr(scheme == std::string_view::npos ? 0 : scheme + 3)));
  std::size_t begin = 0;
  while (begin < words.size()) {
    const std::size_t mask = std::min(words.find(workspace::kSecretMask, begin), words.size());
    const std::string_view run = std::string_view(words).substr(begin, mask - begin);
    for (std::size_t at = 0; at + 4 <= run.size(); ++at) {
      const std::string piece(run.substr(at, 4));
      if (piece.find(' ') == std::string::npos &&
          secret.find(asciiLowered(piece)) != std::string::npos) {
        check(driversOwnPieces().count(piece) > 0,
              "the driver's words quote no piece of a string it refuses");
      }
    }
    begin = mask + workspace::kSecretMask.size();
  }
}

// What Connect and session restore let through, libmongoc reads, it ignores no proxy option of
// it (it would connect around the proxy), and it reads the string they hand it as it reads the
// whole string; their words of refusal quote no piece of a secret, neither of the program's
// reading nor of `knownSecret` (the fuzz input where it is written into the string as a password
// or a secret option's value). Answers the refusal.
std::optional<std::string> checkConnectRefusal(const std::string& uri,
                                               std::string_view knownSecret = {}) {
  std::optional<std::string> refusal = connections::refusalToConnect(uri);
  if (!refusal) {
    const auto reading = testsupport::driverUriReading(uri);
    check(reading.has_value(), "every string that is let through is one libmongoc reads");
    for (const std::string& ignored : reading->ignoredOptions) {
      check(!isProxyOptionName(ignored), "no string is let through with a proxy option");
    }
    for (const std::string& fault : testsupport::driverStringFaults(uri))
      check(false, fault.c_str());
    return refusal;
  }
  std::vector<std::string> secrets = secretsOf(uri);
  if (!knownSecret.empty()) secrets.emplace_back(knownSecret);
  checkQuotesNoPiece(*refusal, uri, secrets);
  constexpr std::string_view kDriversWords = "Failed to parse URI: ";
  // A NUL byte is refused in the program's own words, before the driver reads anything.
  if (refusal->rfind(kDriversWords, 0) == 0 && uri.find('\0') == std::string::npos &&
      !testsupport::driverUriReading(uri)) {
    checkDriversWordsShowNoPiece(refusal->substr(kDriversWords.size()), uri);
  }
  // Where the port is blamed, the driver refuses the string too.
  if (*refusal == connections::kPortOutOfRange) {
    check(!testsupport::driverUriReading(uri), "a port is refused only where libmongoc refuses it");
  }
  // Where proxy options are named, the string writes them.
  if (refusal->rfind("This build's MongoDB driver cannot connect through a proxy (", 0) == 0) {
    check(findIgnoringAsciiCase(testsupport::decodedByTheOracle(uri), "proxy") !=
              std::string_view::npos,
          "proxy options are named only where the string writes one");
  }
  return refusal;
}

// Where a string is its own secret, neither its stored copy nor its card holds a piece of it,
// cut at any separator, masks aside.
void checkWholeStringSecretKept(const std::string& uri, const std::string& stored) {
  const std::string shown = withoutMasks(connections::shownSavedConnectionString(uri));
  for (const std::string& secret : wholeStringSecretsOf(uri)) {
    for (const std::string_view piece : piecesOf(secret)) {
      check(!holdsIgnoringCase(stored, piece), "a string that is its own secret is not stored");
      check(!holdsIgnoringCase(shown, piece), "a string that is its own secret is not shown");
    }
  }
}

// The options of `text` as this check reads them, each [name, value) with its "=", or the whole
// part where it has none: after the first "?" behind the first "/" behind "://", split at "&"
// (where no "\" escapes a byte).
struct OptionPart {
  std::string_view name;
  std::optional<std::string_view> value;
};
std::vector<OptionPart> optionPartsOf(std::string_view text) {
  std::vector<OptionPart> parts;
  const std::size_t scheme = text.find("://");
  if (scheme == std::string_view::npos) return parts;
  const auto unescaped = [&](std::size_t from, char wanted) {
    for (std::size_t i = from; i < text.size(); ++i) {
      if (text[i] == '\\') {
        ++i;
      } else if (text[i] == wanted) {
        return i;
      }
    }
    return text.size();
  };
  const std::size_t slash = unescaped(scheme + 3, '/');
  if (slash == text.size()) return parts;
  for (std::size_t begin = unescaped(slash + 1, '?') + 1; begin < text.size();) {
    const std::size_t end = unescaped(begin, '&');
    const std::string_view part = text.substr(begin, end - begin);
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      parts.push_back({part, std::nullopt});
    } else {
      parts.push_back({part.substr(0, equals), part.substr(equals + 1)});
    }
    begin = end + 1;
  }
  return parts;
}

// What libmongoc reads is the only thing known to be safe: a string it refuses is kept in the
// keychain alone and its card shows bullets; the copy of a string it reads keeps no option it
// ignores (but the proxy's host, port and user name, which other drivers read), and its card
// shows bullets for the value of each option that libmongoc ignores in it.
void checkUnreadKeptApart(const std::string& uri) {
  if (uri.empty() || connections::refusalToSave(connections::locateSecrets(uri))) return;
  const std::string stored = connections::storedConnectionString(uri);
  const std::string shown = connections::shownSavedConnectionString(uri);
  const auto reading = testsupport::driverUriReading(uri);
  if (!reading) {
    check(stored.empty(), "a string the driver refuses is kept in the keychain alone");
    check(shown == workspace::kSecretMask, "a string the driver refuses shows bullets");
    return;
  }
  if (!stored.empty()) {
    const auto copy = testsupport::driverUriReading(stored);
    check(copy.has_value(), "the driver reads the stored copy");
    for (const std::string& ignored : copy ? copy->ignoredOptions : std::vector<std::string>{}) {
      check(equalsIgnoringAsciiCase(ignored, "proxyHost") ||
                equalsIgnoringAsciiCase(ignored, "proxyPort") ||
                equalsIgnoringAsciiCase(ignored, "proxyUsername"),
            "the stored copy keeps no option the driver ignores");
    }
  }
  const auto card = testsupport::driverUriReading(shown);
  if (!card) return;
  for (const OptionPart& part : optionPartsOf(shown)) {
    const bool ignored = std::any_of(
        card->ignoredOptions.begin(), card->ignoredOptions.end(),
        [&](const std::string& name) { return equalsIgnoringAsciiCase(name, part.name); });
    if (!ignored || isProxyOptionName(part.name)) continue;
    check(part.value && (part.value->empty() || madeOfBullets(*part.value)),
          "a card shows bullets for the value of an option the driver ignores");
  }
}

// Save refuses in words that quote no piece of a secret; what it keeps, its copy outside the
// keychain holds no secret that the program reads. Answers whether it keeps `uri`.
bool checkSave(const std::string& uri, std::string_view knownSecret = {}) {
  if (const std::optional<std::string> refusal =
          connections::refusalToSave(connections::locateSecrets(uri))) {
    std::vector<std::string> secrets = secretsOf(uri);
    if (!knownSecret.empty()) secrets.emplace_back(knownSecret);
    checkQuotesNoPiece(*refusal, uri, secrets);
    check(connections::refusalToConnect(uri).has_value(), "Connect refuses what Save refuses");
    return false;
  }
  const std::string stored = connections::storedConnectionString(uri);
  check(testsupport::connectionSecrets(stored).empty(), "the stored copy holds no secret");
  check(connections::storedConnectionString(stored) == stored, "the stored copy is stable");
  checkWholeStringSecretKept(uri, stored);
  return true;
}

// Where the path of `uri` begins: after the first "/" that no backslash escapes behind its
// "://", or nothing.
std::optional<std::size_t> pathBegin(std::string_view uri) {
  const std::size_t scheme = uri.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  for (std::size_t i = scheme + 3; i < uri.size(); ++i) {
    if (uri[i] == '\\') {
      ++i;
    } else if (uri[i] == '/') {
      return i + 1;
    }
  }
  return std::nullopt;
}

// Ways of breaking a string that leave its user information as it stands: an option without "="
// after the others, a database name with a ".", the scheme left out and its "://" written ":/".
// The driver refuses what they make; a way that does not fit the string makes nothing.
std::array<std::optional<std::string>, 4> brokenForms(const std::string& uri) {
  std::array<std::optional<std::string>, 4> forms;
  forms[0] = uri + (uri.find('?') != std::string::npos ? "&zq" : "/?zq");
  if (const std::optional<std::size_t> path = pathBegin(uri)) {
    forms[1] = uri.substr(0, *path) + "." + uri.substr(*path);
  }
  if (const std::size_t scheme = uri.find("://"); scheme != std::string::npos) {
    forms[2] = uri.substr(scheme + 3);
    forms[3] = uri.substr(0, scheme) + ":/" + uri.substr(scheme + 3);
  }
  return forms;
}

// A string the driver reads, broken so that the driver refuses it, is kept by Save with no more
// of the secrets the driver reads than the copy of the whole string shows, broken alike.
void checkBrokenFormsKeepNoSecret(const std::string& uri,
                                  const testsupport::DriverUriReading& reading) {
  std::vector<std::string> secrets = reading.secretOptionValues;
  if (reading.password) secrets.push_back(*reading.password);
  const auto broken = brokenForms(uri);
  const auto brokenCopies = brokenForms(connections::storedConnectionString(uri));
  for (std::size_t i = 0; i < broken.size(); ++i) {
    if (!broken[i] || !brokenCopies[i] || !checkSave(*broken[i])) continue;
    const std::string stored =
        testsupport::decodedByTheOracle(connections::storedConnectionString(*broken[i]));
    const std::string shownAnyway = testsupport::decodedByTheOracle(*brokenCopies[i]);
    for (const std::string& secret : secrets) {
      if (secret.size() < 4 || shownAnyway.find(secret) != std::string::npos) continue;
      check(stored.find(secret) == std::string::npos,
            "a broken string's stored copy keeps no secret the driver reads");
    }
  }
}

// The fuzz input as a password written raw in front of the last "@" before a host: nothing of
// it is stored or shown, nor in the driver's word for a host it reads out of it; Save refuses it
// where it holds a raw "@" or "/" (the host's "@" could then end another password, or the driver
// ends the user information before it) or a "?" and after it an "=", and keeps it where it holds
// none of "@", "/", "?", "&" and ";" nor a secret's name. Left out: backslashes, which escape; a
// "?" that an "=" follows before the next "@", which can begin options; and a text before the first
// "/" that reads as a port ("user:1/x@h" is the host "user" with port 1).
void checkRawPassword(std::string_view password) {
  if (password.find('\\') != std::string_view::npos) return;
  for (std::size_t question = password.find('?'); question != std::string_view::npos;
       question = password.find('?', question + 1)) {
    const std::size_t at = password.find('@', question);
    if (password.substr(question, at == std::string_view::npos ? at : at - question).find('=') !=
        std::string_view::npos) {
      return;
    }
  }
  if (const std::size_t slash = password.find('/'); slash != std::string_view::npos) {
    const std::string before = connections::percentDecoded(password.substr(0, slash));
    const std::size_t first = before.find_first_not_of(" \t\n\v\f\r+");
    if (password.substr(0, slash).find('@') == std::string_view::npos &&
        first != std::string::npos && before[first] >= '0' && before[first] <= '9') {
      return;
    }
  }
  const std::string uri = "mongodb://user:" + std::string(password) + "@127.0.0.1:1/";
  // An empty password is no secret: the driver reads it apart from none, so it stays.
  check(connections::stripPassword(uri) ==
            (password.empty() ? uri : std::string("mongodb://user@127.0.0.1:1/")),
        "a raw password is stored not at all");
  check(workspace::maskConnectionString(uri) ==
            "mongodb://user" + std::string(workspace::kPasswordMask) + "@127.0.0.1:1/",
        "a raw password is shown masked whole");
  const std::size_t question = password.find('?');
  const bool readsTwoWays = password.find_first_of("@/") != std::string_view::npos ||
                            (question != std::string_view::npos &&
                             password.find('=', question) != std::string_view::npos);
  const bool plain =
      password.find_first_of("@/?&;") == std::string_view::npos && !namesASecret(password);
  const bool kept = checkSave(uri, password);
  check(!readsTwoWays || !kept, "a password that reads two ways is refused at Save");
  check(!plain || kept,
        "a password without \"@\", \"/\", \"?\", \"&\", \";\" or a secret's name is saved");
  check(checkConnectRefusal(uri, password).has_value() || !readsTwoWays,
        "a password that reads two ways is refused at Connect");
  // The driver words a failure only of a string that Connect lets through.
  const auto reading = testsupport::driverUriReading(uri);
  if (reading && !connections::refusalToConnect(uri)) {
    for (const std::string& host : reading->hostNames) {
      check(!showsAPiece("Failed to resolve '" + host + "'", uri, password, "@/?:,", "",
                         "Failed to resolve '127.0.0.1:1'"),
            "the driver's word for a host hides every piece of the password");
    }
  }
}

// The fuzz input as a proxy password whose raw "&"s the driver cuts at: nothing of it is stored
// or shown, nor in the driver's word for an option name it reads out of it, nor in the words of
// its refusal; and a part after such an "&" that the driver refuses (without "=") or would read
// as an option (with "=", under a name it does not know) is named and refused. Left out: a
// backslash or ";", which change how the value splits, a part after "&" that holds "=" under a
// name the program reads as an option's or a secret's, which is one, and a value that names a
// secret, which the rule of secrets' names judges.
void checkRawOptionValue(std::string_view value) {
  if (value.find_first_of("\\;") != std::string_view::npos) return;
  if (namesASecret(value)) return;
  bool cutByTheDriver = false;
  for (std::size_t amp = value.find('&'); amp != std::string_view::npos;
       amp = value.find('&', amp + 1)) {
    const std::size_t next = value.find('&', amp + 1);
    const std::string_view part =
        value.substr(amp + 1, next == std::string_view::npos ? next : next - amp - 1);
    if (const std::size_t equals = part.find('='); equals != std::string_view::npos) {
      const std::string_view name = part.substr(0, equals);
      if (!isUnknownToTheDriver(name) ||
          connections::isSecretOption(name, part.substr(equals + 1))) {
        return;
      }
    }
    cutByTheDriver = true;
  }
  const std::string uri = "mongodb://h/?proxyPassword=" + std::string(value) + "&w=1";
  check(connections::stripPassword(uri) == "mongodb://h/?w=1", "a raw option value goes whole");
  check(workspace::maskConnectionString(uri) ==
            "mongodb://h/?proxyPassword=" + std::string(workspace::kSecretMask) + "&w=1",
        "a raw option value is shown masked whole");
  // A ":" in the value before an "@" in it could end a password there.
  const std::size_t colon = value.find(':');
  const bool colonBeforeAt =
      colon != std::string_view::npos && value.find('@', colon) != std::string_view::npos;
  check(connections::refusalToSave(connections::locateSecrets(uri)).has_value() ==
            (cutByTheDriver || colonBeforeAt),
        "a raw \"&\" before a part that the driver refuses or reads as an option is refused");
  check(!checkSave(uri, value) || !cutByTheDriver, "a value the driver cuts is refused at Save");
  check(checkConnectRefusal(uri, value).has_value(), "a proxy password is refused at Connect");
  const std::string error = testsupport::driverUriError(uri);
  check(!showsAPiece(error, uri, value, "&", "\"", R"(URI option "" contains no "=" sign)"),
        "the driver's word for an option hides every piece of the value");
}

// The record's port by the written rule, read here on its own: the port text without the ASCII
// white space around it must be a sign and digits only, worth 1 to 2^53; else 27017.
std::int64_t recordPortByTheRule(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (negative || text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return 27017;
  std::uint64_t value = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
  if (read.ec != std::errc() || negative || value == 0 || value > (std::uint64_t{1} << 53)) {
    return 27017;
  }
  return static_cast<std::int64_t>(value);
}

// The user name and password as the program reads them, %-decoded: nothing without user
// information; no password without a ":" in it.
struct Credentials {
  std::optional<std::string> username;
  std::optional<std::string> password;
};

Credentials credentialsOf(std::string_view uri,
                          const connections::ConnectionStringReading& reading) {
  constexpr std::size_t kNone = std::string_view::npos;
  if (reading.userInfoEnd == kNone) return {};
  const std::size_t userBegin = uri.find("://") + 3;
  const std::size_t userEnd =
      reading.passwordColon == kNone ? reading.userInfoEnd : reading.passwordColon;
  Credentials read{connections::percentDecoded(uri.substr(userBegin, userEnd - userBegin)), {}};
  if (reading.passwordColon != kNone) {
    read.password = connections::percentDecoded(
        uri.substr(reading.passwordColon + 1, reading.userInfoEnd - reading.passwordColon - 1));
  }
  return read;
}

// Where Connect sends a string, or Save keeps it outside the keychain without its secrets, the
// driver reads the password where the program locates it: the same password, with the same user
// name.
void checkPasswordWhereTheDriverReadsIt(
    const std::string& uri, const std::optional<testsupport::DriverUriReading>& driver) {
  const auto reading = connections::readConnectionString(uri);
  if (!reading || !driver) return;
  const bool sent = !connections::refusalToConnect(uri);
  const bool storedWithoutIt = !connections::refusalToSave(connections::locateSecrets(uri)) &&
                               !connections::wholeStringIsSecret(uri);
  if (!sent && !storedWithoutIt) return;
  const Credentials read = credentialsOf(uri, *reading);
  check(read.password == driver->password, "the password is where the driver reads it");
  if (driver->password) {
    check(read.username == driver->username, "the password goes with the user the driver reads");
  }
}

// Names of options that libmongoc does not read: another client's habits, an older driver's
// name, a misspelt secret option, a credential's name, a letter of another alphabet.
constexpr std::array<std::string_view, 8> kUnreadOptionNames = {"user",
                                                                "password",
                                                                "pwd",
                                                                "sslPEMKeyPassword",
                                                                "tlsCertificateKeyFilePasword",
                                                                "AWS_SECRET_ACCESS_KEY",
                                                                "AWS_SESSION_TOKEN",
                                                                "proxyP\xD0\xB0ssword"};

// The fuzz input as the parts of a string whose meaning is known: a byte of switches, then the
// user, the password, a host name, the database, an option's value, a second option (the byte
// written before it, then its value), the byte written before the first option, and a third
// option under a name the driver does not read (a byte that chooses it, then its value),
// separated by 0x1F.
void checkMeantParts(std::string_view input) {
  if (input.empty()) return;
  const auto bit = [&](int n) { return (static_cast<unsigned char>(input[0]) >> n & 1) != 0; };
  std::vector<std::string> fields;
  for (std::size_t begin = 1; begin <= input.size() && fields.size() < 8;) {
    const std::size_t end = std::min(input.find('\x1f', begin), input.size());
    fields.emplace_back(input.substr(begin, end - begin));
    begin = end + 1;
  }
  fields.resize(8);
  // A database written as it is meant ends at its first "?" for every reader of the string, the
  // driver too: the options begin there; an option's value ends at its first "&". So a database
  // or a value meant to hold one is written encoded.
  if (!bit(6)) fields[3] = fields[3].substr(0, fields[3].find('?'));
  if (!bit(5)) {
    fields[4] = fields[4].substr(0, fields[4].find('&'));
    fields[5] = fields[5].substr(0, fields[5].find('&', 1));
    fields[7] = fields[7].substr(0, fields[7].find('&', 1));
  }
  testsupport::MeantString meant;
  meant.srv = bit(0);
  if (!fields[0].empty()) meant.user = fields[0];
  if (meant.user && bit(1)) meant.password = fields[1];
  // A host the oracle knows the reading of: letters, digits, "-" and ".", as meant.
  const std::string& host = fields[2];
  const bool plainHost = !host.empty() && host.size() < 64 && host.front() != '.' &&
                         std::all_of(host.begin(), host.end(), [](char c) {
                           return isAsciiAlphanumeric(c) || c == '-' || c == '.';
                         });
  meant.hosts = {meant.srv ? "c0.cluster.example" : plainHost ? host : "h"};
  if (!meant.srv && bit(2)) meant.hosts.front() += ":27018";
  if (!fields[3].empty()) meant.database = fields[3];
  if (!fields[4].empty()) {
    static constexpr const char* kNames[] = {"appName", "tlsCertificateKeyFilePassword",
                                             "authMechanismProperties", "w"};
    const int which = (bit(3) ? 1 : 0) + (bit(4) ? 2 : 0);
    std::string value = fields[4];
    // Every reader decodes authMechanismProperties before it splits the properties at ",", so
    // no token holds one, written encoded or not.
    if (which == 2) value = "AWS_SESSION_TOKEN:" + value.substr(0, value.find(','));
    if (which == 2) meant.options.emplace_back("authMechanism", "MONGODB-AWS");
    meant.options.emplace_back(kNames[which], value);
    // A second option, written after any byte: only "&" separates it.
    if (!fields[5].empty()) {
      meant.betweenOptions = fields[5].substr(0, 1);
      meant.options.emplace_back(kNames[which == 1 ? 0 : 1], fields[5].substr(1));
    }
    if (!fields[6].empty()) meant.beforeOptions = fields[6].substr(0, 1);
    if (!fields[7].empty()) {
      const auto chosen = static_cast<unsigned char>(fields[7].front());
      meant.options.emplace_back(kUnreadOptionNames[chosen % kUnreadOptionNames.size()],
                                 fields[7].substr(1));
    }
  }
  meant.encodeCredentials = bit(5);
  meant.encodeDatabase = bit(6);
  meant.encodeValues = bit(5);
  meant.slashBeforeOptions = !bit(7);
  for (const std::string& fault : testsupport::judge(meant).faults)
    check(false, fault.c_str());
}

// The secret options' names, and the token's property as authMechanismProperties writes it.
constexpr std::array<std::string_view, 4> kSecretWritings = {
    "tlsCertificateKeyFilePassword=", "sslClientCertificateKeyPassword=", "proxyPassword=",
    "authMechanismProperties=AWS_SESSION_TOKEN:"};

// The fuzz input as the tail of an srv string's service name, then (after 0x1F) a secret written
// behind the "/" that ends it: the driver reads the host up to that "/", whatever the tail holds
// ("?", "=", "&", ";", "#"), and the options after the "?" behind it. No piece of the secret is
// stored, shown or quoted, as a string or as a Name; Connect refuses a service name with a "?".
// Left out: a tail with "/", "\" or "@", which end or escape the host, a secret that is not 4
// letters or digits, which the driver could cut, and a tail that holds the secret's text itself.
void checkSecretBehindAnSrvServiceName(std::string_view input) {
  const std::size_t cut = input.find('\x1f');
  if (cut == std::string_view::npos) return;
  const std::string_view tail = input.substr(0, cut);
  const std::string_view secret = input.substr(cut + 1);
  if (tail.find_first_of("/\\@") != std::string_view::npos || secret.size() < 4 ||
      !std::all_of(secret.begin(), secret.end(), isAsciiAlphanumeric) ||
      holdsIgnoringCase(tail, secret)) {
    return;
  }
  const auto written = [&](std::string_view value) {
    return "mongodb+srv://c.example.com" + std::string(tail) + "/?" +
           std::string(kSecretWritings[input.size() % kSecretWritings.size()]) + std::string(value);
  };
  const std::string uri = written(secret);
  // The same string with another secret of the same length: where what it gives holds the
  // secret's text as well, that text is the program's own ("true" of "tls=true", "Pass" of
  // "proxyPassword"), no piece of the secret.
  std::string other(secret);
  for (char& c : other)
    c = c == 'Q' ? 'R' : 'Q';
  const std::string otherUri = written(other);
  const auto shows = [&](const auto& output) {
    return holdsIgnoringCase(output(uri), secret) && !holdsIgnoringCase(output(otherUri), secret);
  };
  if (!connections::refusalToSave(connections::locateSecrets(uri))) {
    check(!shows([](const std::string& text) { return connections::storedConnectionString(text); }),
          "a secret behind an srv string's service name is not stored");
  }
  check(
      !shows([](const std::string& text) { return connections::shownSavedConnectionString(text); }),
      "a secret behind an srv string's service name is not shown");
  const auto refusal = [](const std::string& text) {
    return connections::refusalToConnect(text).value_or("");
  };
  if (tail.find('?') != std::string_view::npos) {
    check(!refusal(uri).empty(), "a service name with a \"?\" is not looked up");
  }
  check(!shows(refusal), "its refusal quotes no secret");
  if (!connections::refusalToSaveName(uri)) {
    check(!shows([](const std::string& text) { return connections::stripPassword(text); }),
          "a Name holding such a string is not stored with its secret");
  }
}

// The fuzz input as the start of a host name that ends in a secret's name, followed by a port:
// the driver reads a host there, so Save refuses nothing, and the record's port is the one
// written. Left out: a start other than letters, digits, "-" and ".".
void checkSecretsNameAsAHost(std::string_view input) {
  if (!std::all_of(input.begin(), input.end(),
                   [](char c) { return isAsciiAlphanumeric(c) || c == '-' || c == '.'; })) {
    return;
  }
  static constexpr std::array<std::string_view, 4> kNames = {
      "aws_session_token", "tlsCertificateKeyFilePassword", "PROXYPASSWORD",
      "authMechanismProperties"};
  const int port = 1 + static_cast<int>(input.size() % 65535);
  const std::string host = std::string(input) + std::string(kNames[input.size() % kNames.size()]) +
                           ":" + std::to_string(port);
  for (const std::string& uri : {"mongodb://" + host, "mongodb://" + host + ",b:2/?replicaSet=r",
                                 "mongodb://a:1," + host + "/?replicaSet=r"}) {
    check(!connections::refusalToSave(connections::locateSecrets(uri)),
          "a secret's name read as a host name refuses nothing");
  }
  check(connections::portFromText(
            connections::readHostAndPort("mongodb://" + host, {"localhost", "27017"}).portText) ==
            port,
        "the record keeps the port written after such a host");
}

// Ways of writing TLS around secret options, one chosen by each of the fuzz input's first bytes.
constexpr std::array<std::string_view, 16> kTlsShapes = {"tls=",
                                                         "ssl=",
                                                         "tls=true",
                                                         "tls=false",
                                                         "ssl=true",
                                                         "ssl=false",
                                                         "TLS=",
                                                         "tls=yes",
                                                         "tlsCertificateKeyFilePassword=k3yQz9",
                                                         "sslClientCertificateKeyPassword=k3yQz9",
                                                         "tlsCAFile=ca.pem",
                                                         "tlsInsecure=true",
                                                         "proxyPassword=k3yQz9",
                                                         "w=1",
                                                         "tls=%74rue",
                                                         "TLSCERT\xC4\xB0"
                                                         "F\xC4\xB0"
                                                         "CATEKEYF\xC4\xB0"
                                                         "LEPASSWORD=k3yQz9"};

// The fuzz input's first bytes as options that turn TLS on or off, and secret options beside
// them: where Save keeps the string, its stored copy turns TLS on or off as libmongoc reads the
// string, reads the same in everything else, and holds no secret.
void checkTlsShapes(std::string_view input) {
  std::string uri = "mongodb://h/";
  for (std::size_t i = 0; i < std::min<std::size_t>(input.size(), 6); ++i) {
    uri += i == 0 ? "?" : "&";
    uri += kTlsShapes[static_cast<unsigned char>(input[i]) % kTlsShapes.size()];
  }
  const auto written = testsupport::driverUriReading(uri);
  if (!written || connections::refusalToSave(connections::locateSecrets(uri))) return;
  const std::string stored = connections::storedConnectionString(uri);
  check(stored.find("k3yQz9") == std::string::npos,
        "the stored copy of a TLS shape holds no secret");
  if (stored.empty()) return;
  const auto copy = testsupport::driverUriReading(stored);
  check(copy.has_value(), "the driver reads the stored copy of a TLS shape");
  check(copy->tls == written->tls, "the stored copy turns TLS on or off as the string does");
  check(copy->publicPart == written->publicPart,
        "the driver reads the same from a TLS shape's copy");
}

// The fuzz input as a secret's value under a name written through another script or copy: its
// first byte chooses the spelling, the secret (a key file's password, the proxy's password, the
// session token, or authMechanismProperties spelt so), a full-width "=" after the option's name,
// MONGODB-AWS and percent-encoded values. A person reads the name as the secret's, so nothing of
// the value is stored or shown, and under MONGODB-AWS a token the driver does not read is
// refused at Save (meant_string_faults.h).
void checkNamesInOtherScripts(std::string_view input) {
  if (input.size() < 2) return;
  const auto switches = static_cast<unsigned char>(input[0]);
  const testsupport::NameSpelling spelling = testsupport::kEveryNameSpelling[switches & 7];
  const bool encoded = (switches & 0x80) != 0;
  std::string value(input.substr(1));
  // Written as meant, a value ends at its first "&", and the token's at its first ",".
  if (!encoded) value = value.substr(0, value.find('&'));
  testsupport::MeantString meant;
  meant.user = "AKIDQ";
  meant.password = "S3cretPw";
  if ((switches & 0x40) != 0) meant.options.emplace_back("authMechanism", "MONGODB-AWS");
  switch ((switches >> 3) & 3) {
    case 0:
      meant.options.emplace_back(testsupport::spelled("tlsCertificateKeyFilePassword", spelling),
                                 value);
      break;
    case 1:
      meant.options.emplace_back(testsupport::spelled("proxyPassword", spelling), value);
      break;
    case 2:
      meant.options.emplace_back("authMechanismProperties",
                                 testsupport::spelled("AWS_SESSION_TOKEN", spelling) + ":" +
                                     value.substr(0, value.find(',')));
      break;
    default:
      meant.options.emplace_back(testsupport::spelled("authMechanismProperties", spelling),
                                 "AWS_SESSION_TOKEN:" + value.substr(0, value.find(',')));
  }
  meant.encodeValues = encoded;
  if ((switches & 0x20) != 0) meant.optionSign = "\xEF\xBC\x9D";
  for (const std::string& fault : testsupport::judge(meant).faults)
    check(false, fault.c_str());
}

// The properties of authMechanismProperties joined as the driver keeps them.
std::string joinedProperties(const std::vector<std::pair<std::string, std::string>>& properties) {
  std::string joined;
  for (const auto& [name, value] : properties)
    joined += (joined.empty() ? "" : ",") + name + ":" + value;
  return joined;
}

// The decoded value of the last option of `uri` named authMechanismProperties (ASCII case
// aside), as this check splits the options: at every "&" after the first "?" that no "\"
// escapes.
std::optional<std::string> lastPropertiesValue(std::string_view uri) {
  const std::size_t question = uri.find('?');
  if (question == std::string_view::npos) return std::nullopt;
  std::optional<std::string> found;
  std::size_t begin = question + 1;
  for (std::size_t i = begin; i <= uri.size(); ++i) {
    if (i < uri.size() && uri[i] == '\\') {
      ++i;
      continue;
    }
    if (i < uri.size() && uri[i] != '&') continue;
    const std::string_view option = uri.substr(begin, i - begin);
    constexpr std::string_view kName = "authMechanismProperties=";
    if (option.size() >= kName.size() &&
        equalsIgnoringAsciiCase(option.substr(0, kName.size()), kName))
      found = testsupport::decodedByTheOracle(option.substr(kName.size()));
    begin = i + 1;
  }
  return found;
}

// The fuzz input as the value of authMechanismProperties, under MONGODB-AWS or not (by its
// length): where Save keeps the string and the driver reads a session token in it, the stored
// copy keeps no property that the driver does not read in the string, never the token, nothing
// that the driver drops, and every property the driver looks up (SERVICE_NAME, ...) whose text
// names no token.
void checkPropertiesScan(std::string_view input) {
  const std::string uri = std::string("mongodb://h/?") +
                          (input.size() % 2 == 0 ? "authMechanism=MONGODB-AWS&" : "") +
                          "authMechanismProperties=" + std::string(input);
  const auto written = testsupport::driverUriReading(uri);
  if (!written || connections::refusalToSave(connections::locateSecrets(uri))) return;
  const auto isToken = [](const std::string& name) {
    return equalsIgnoringAsciiCase(name, "AWS_SESSION_TOKEN");
  };
  const auto& properties = written->mechanismProperties;
  if (std::none_of(properties.begin(), properties.end(),
                   [&](const auto& property) { return isToken(property.first); })) {
    return;
  }
  const std::string stored = connections::storedConnectionString(uri);
  if (stored.empty()) return;
  const auto copy = testsupport::driverUriReading(stored);
  check(copy.has_value(), "the driver reads the copy of a string with a token");
  for (const auto& property : copy->mechanismProperties) {
    check(!isToken(property.first), "the copy keeps no token");
    check(std::find(properties.begin(), properties.end(), property) != properties.end(),
          "the copy keeps no property the driver does not read in the string");
  }
  if (const std::optional<std::string> value = lastPropertiesValue(stored)) {
    check(*value == joinedProperties(copy->mechanismProperties),
          "the copy keeps nothing of the properties that the driver drops");
  }
  for (const auto& property : properties) {
    const std::string text = property.first + ":" + property.second;
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x80 || static_cast<unsigned char>(c) <= ' ' ||
             c == '\\' || c == 0x7F;
    });
    if (!plain || holdsIgnoringCase(text, "AWS_SESSION_TOKEN")) continue;
    for (const char* looked : {"SERVICE_NAME", "CANONICALIZE_HOST_NAME", "SERVICE_REALM"}) {
      if (!equalsIgnoringAsciiCase(property.first, looked)) continue;
      check(std::find(copy->mechanismProperties.begin(), copy->mechanismProperties.end(),
                      property) != copy->mechanismProperties.end(),
            "the copy keeps the properties the driver looks up");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view uri(reinterpret_cast<const char*>(data), size);

  connections::readHostAndPort(uri, {"localhost", "27017"});
  check(connections::portFromText(uri) == recordPortByTheRule(uri),
        "the record's port follows the written rule");

  const std::string stripped = connections::stripPassword(uri);
  check(connections::stripPassword(stripped) == stripped, "stripping is stable");
  check(testsupport::connectionSecrets(stripped).empty(), "the stripped copy holds no secret");

  const std::string masked = workspace::maskConnectionString(uri);
  check(workspace::maskConnectionString(masked) == masked, "masking is stable");
  checkMasked(masked);
  checkMasked(connections::maskedAbout(uri, uri));
  checkRawPassword(uri);
  checkRawOptionValue(uri);
  checkSecretBehindAnSrvServiceName(uri);
  checkSecretsNameAsAHost(uri);
  checkTlsShapes(uri);
  checkNamesInOtherScripts(uri);
  checkPropertiesScan(uri);

  checkOptionNames(uri);
  checkDriverVerdict(uri);

  // libmongoc's own reading, where the application's agrees with it.
  const auto original = testsupport::driverUriReading(uri);
  const bool kept = checkSave(std::string(uri));
  checkUnreadKeptApart(std::string(uri));
  checkConnectRefusal(std::string(uri));
  checkMisreadSecretKept(std::string(uri));
  // The same input typed into the form's Port, Host or Password field.
  for (const std::string& composed :
       {connections::composeConnectionString("", "localhost", uri, "", ""),
        connections::composeConnectionString("", uri, "27017", "", "")}) {
    checkSave(composed);
    checkUnreadKeptApart(composed);
    checkConnectRefusal(composed);
    checkMisreadSecretKept(composed);
  }
  const std::string withPassword = connections::composeConnectionString("", "h", "1", "u", uri);
  checkSave(withPassword, uri);
  checkConnectRefusal(withPassword, uri);
  checkMisreadSecretKept(withPassword);
  checkPasswordWhereTheDriverReadsIt(std::string(uri), original);
  checkMeantParts(uri);
  // A string the driver reads otherwise than it is written is kept in the keychain alone: it
  // has no copy outside it to compare.
  if (!original || !kept || connections::wholeStringIsSecret(uri)) return 0;
  const std::string stored = connections::storedConnectionString(uri);
  const auto copy = testsupport::driverUriReading(stored);
  check(copy.has_value(), "the driver accepts the stored copy");
  check(copy->publicPart == original->publicPart, "the driver reads the same from the copy");
  // An empty password is no secret: the copy keeps it, as the driver reads it apart from none.
  check(copy->password == (original->password == "" ? original->password : std::nullopt) &&
            !copy->hasSecretOption,
        "the driver finds no secret in the copy");
  checkBrokenFormsKeepNoSecret(std::string(uri), *original);
  return 0;
}

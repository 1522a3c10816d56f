#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/connections/connection_string_doubts.h"

// Where the secrets of a connection string stand, and the mask of what is said about a string:
// the text rule (connection_string_doubts.h) and one question to the driver, whether it reads the
// string at all. Where the program cannot be sure where a secret stands, the whole string counts
// as its secret: the local store keeps nothing of it, its card shows bullets, and every part of
// it that words quote is masked. Save, the card, Connect, session restore and the messages all
// ask this rule.

namespace zanfo::connections {

struct SecretsLocation {
  // The whole string is its secret: a string the driver refuses (it reads no part of it, so none
  // is known to be safe; a text without a scheme among them), or one whose text reads two ways
  // (WrittenReading::secretsLocated). Never the empty text.
  bool wholeStringIsSecret = false;
  // The driver's words where it refuses the string ("Failed to parse URI: ..."), unmasked.
  std::optional<std::string> driverRefusal;
  bool holdsASecret = false;  // WrittenReading::holdsASecret
  std::vector<Doubt> doubts;  // WrittenReading::doubts
  // The driver's reading turns TLS on (false where it refuses the string).
  bool tls = false;
};

// Asks the driver once, its log lines dropped.
SecretsLocation locateSecrets(std::string_view uri);

// Whether the whole of `uri` is its secret (SecretsLocation::wholeStringIsSecret).
bool wholeStringIsSecret(std::string_view uri);

// A message about the connection `uri` as it may be shown. No word that the program, the driver
// or a server writes about a string the driver reads holds a secret of it (the driver is never
// handed the values of options it ignores), so none is masked: only the whole string, where a
// message quotes it, shows as its card shows it (workspace::withConnectionStringShownAs). Where
// the whole string is its secret, it shows as bullets, and every part the words quote ("...",
// '...', [...]) is masked whole, but for the driver's own words (its sentences naming the schemes
// it expects and "$external", the sign "="): the driver quotes what it could not read, and any of
// it may be a piece of the secret. Where the string itself holds a quote's marks, where that quote
// ends cannot be told, so everything from it on is masked.
std::string maskedAbout(std::string_view message, std::string_view uri);

// maskedAbout for a caller that has located the secrets of `uri` already.
std::string maskedAbout(std::string_view message, std::string_view uri,
                        const SecretsLocation& where);

}  // namespace zanfo::connections

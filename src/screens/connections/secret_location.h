#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/connections/connection_string_doubts.h"

// Where the secrets of a connection string stand, and the mask of what is said about a string:
// the text rule (connection_string_doubts.h) and one question to the driver, whether it reads the
// string at all. Where the program cannot be sure where a secret stands, the whole string counts
// as its secret: the local store keeps nothing of it, its card shows bullets, and every word
// about it is masked as a whole. Save, the card, Connect, session restore and the messages all
// ask this rule.

namespace zanfo::connections {

struct SecretsLocation {
  // The whole string is its secret: a text without a scheme that holds "@" or "=", a string the
  // driver refuses that holds either after its "://" (a password can stand where the program sees
  // a database name: "mongodb://CORP/jdoe:S3cret@db.example.com:27017/"), or one whose text reads
  // two ways (WrittenReading::secretsLocated).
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

// Whether a secret could stand in a text: a password needs an "@", a secret option an "=" or a
// character that reads as one (a full-width "＝", option_names.h). A text with neither is never
// its own secret, so most strings a card or a message shows need no word from the driver.
bool mayHoldASecret(std::string_view text);

// Whether the whole of `uri` is its secret (SecretsLocation::wholeStringIsSecret).
bool wholeStringIsSecret(std::string_view uri);

// A message about the connection `uri` (a driver's words may quote the string or a part of it)
// as it may be shown: workspace::maskSecrets of it where the secrets are located; where they are
// not, also every occurrence of the whole string, and every part the words quote ("...", '...',
// [...]) but the driver's own words (the schemes it expects, "$external", "="), since any of it
// may be a piece of the secret.
std::string maskedAbout(std::string_view message, std::string_view uri);

// maskedAbout for a caller that has located the secrets of `uri` already.
std::string maskedAbout(std::string_view message, std::string_view uri,
                        const SecretsLocation& where);

}  // namespace zanfo::connections

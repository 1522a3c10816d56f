#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one rule for where the secrets of a connection string stand, and the mask of what is said
// about a string. The program locates a string's secrets with its own reading of the text
// (connection_string_layout.h), which is the driver's wherever the driver reads the string as it
// is written. Where that cannot be known for certain, the whole string counts as its secret:
// the local store keeps nothing of it, its card shows bullets, and every word about it is masked
// as a whole. Save, the card, Connect, session restore and the messages all ask this rule.

namespace zanfo::connections {

// Why the program cannot locate the secrets of a string.
enum class UnlocatedSecrets {
  // No scheme, and an "@" or "=" in it: a password or a secret option may stand anywhere
  // ("alice:S3cret@db.example").
  kNoScheme,
  // The driver refuses the string, and it holds "@" or "=" after its "://": in a string the
  // driver does not read, a password can stand where the program sees a database name
  // ("mongodb://CORP/jdoe:S3cret@db.example.com:27017/").
  kRefusedByTheDriver,
  // The driver reads no user information, yet an "@" stands between "://" and the first "?": it
  // reads that "@" inside a host, a port or the database name, and a password holding a raw "/"
  // ("mongodb://root:1234/abcd@mongo:27017") cannot be told from a name holding an "@".
  kAtOutsideUserInformation,
  // The user name or password as the driver reads it holds a "?" and after it an "=": it reads
  // options as user information ("mongodb://h?tlsCertificateKeyFilePassword=p0ss@word").
  kOptionsReadAsUserInformation,
};

// What the rule finds of a string, asking the driver once (its log lines dropped).
struct SecretsLocation {
  std::optional<UnlocatedSecrets> unlocated;  // nothing: the layout shows where they stand
  // The driver's words where it refuses the string ("Failed to parse URI: ..."), unmasked.
  std::optional<std::string> driverRefusal;
  // The string holds a password (the program's reading or the driver's, not empty) or a secret
  // option anywhere in its text.
  bool holdsASecret = false;
};
SecretsLocation locateSecrets(std::string_view uri);

// Whether the whole of `uri` counts as its secret: locateSecrets finds them unlocated.
bool wholeStringIsSecret(std::string_view uri);

// A message about the connection `uri` (a driver's words may quote the string or a part of it)
// as it may be shown: workspace::maskSecrets of it where the secrets are located; where they are
// not, also every occurrence of the whole string, and every part the words quote ("...", '...',
// [...]) but the driver's own words (the schemes it expects, "$external"), since any of it may
// be a piece of the secret.
std::string maskedAbout(std::string_view message, std::string_view uri);

// maskedAbout for a caller that has located the secrets of `uri` already.
std::string maskedAbout(std::string_view message, std::string_view uri,
                        const SecretsLocation& where);

}  // namespace zanfo::connections

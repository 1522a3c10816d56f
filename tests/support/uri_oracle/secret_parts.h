#pragma once

#include <string>
#include <string_view>
#include <vector>

// The secrets of a connection string as the program's own reading hides them
// (connection_string_reading.h), as texts for the checks to look for in what is stored, shown and
// said of it: whole, or the pieces the driver cuts them into. It shares the program's reading, so
// the checks that use it judge that reading's uses against each other; the oracle that judges the
// reading itself is libmongoc's (driver_uri_reading.h).

namespace zanfo::testsupport {

// The password as hidden, and the part of it before a raw "@" or "/" (which the driver takes
// for the password), and the values of the secret options, each as written and %-decoded, and
// the session token's value alone, %-decoded (mechanism_properties.h). Empty ones are left out.
std::vector<std::string> connectionSecrets(std::string_view uri);

// A piece of a secret that the driver cuts off at a raw separator and may quote on its own: the
// parts of a password behind its first raw "@" or "/", between raw "@", "/", "?", ":" and ","
// (which the driver reads as hosts with ports and a path, lower-casing the hosts), and the parts
// of a secret option's value behind a raw "&" (which it reads as option names).
struct SecretPiece {
  std::string text;         // as written or %-decoded
  char separatorAfter = 0;  // the byte after it in the string, or 0 at the end
};

// Every such piece of the secrets of `uri`, each as written and %-decoded; empty pieces are
// left out.
std::vector<SecretPiece> secretPieces(std::string_view uri);

}  // namespace zanfo::testsupport

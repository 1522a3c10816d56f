#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "screens/connections/connection_string_reading.h"

// Where a string writes the name of a secret, and whether the driver reads that very secret from
// that very place. A secret option's name (tlsCertificateKeyFilePassword,
// sslClientCertificateKeyPassword, proxyPassword) followed by a raw "=", authMechanismProperties
// followed by a raw "=" where its value names the session token with its ":", and the session
// token's name (AWS_SESSION_TOKEN) followed by ":", count wherever they stand, glued to the text
// before them too (by a letter where an "&" was forgotten): the name is compared %-decoded and
// without regard to ASCII case, as every reader of the string may decode it.
//
// The driver reads a secret option only as the whole name of an option it splits at "&", and
// the session token only as a property of authMechanismProperties, whose value it %-decodes
// and then reads with its own scan (mechanism_properties.h). Inside such a value the token's ":"
// may be %-encoded, as the driver decodes it before splitting; anywhere else the ":" or "=" after
// a name must be raw, since a %-encoded one is never a separator. A user name followed by the
// password's ":" is no property, a name in the host list whose ":" begins the host's port (a
// number, "mongodb://build-aws_session_token:27017") is a host name, and a name inside the value
// of a secret option or of the token that the driver reads there (with the pieces that value
// takes in) is part of that secret. An option whose name names authMechanismProperties as meant
// (option_names.h) holds properties as the driver's does.

namespace zanfo::connections {

enum class SecretNamePlace {
  kReadThere,              // where the driver reads that secret
  kWhereNoOptionIsRead,    // before the options: user information, hosts, database name
  kInsideAnotherOption,    // among the options, but not as an option's whole name
  kInsideAnotherProperty,  // in authMechanismProperties, but not as a property's whole name
};

struct SecretNameAt {
  std::string_view name;  // as this program spells it
  std::size_t begin = 0;  // where it is written
  SecretNamePlace place = SecretNamePlace::kReadThere;
  // What its value may be: from behind its "=" or ":" up to the end of the option that holds
  // it, as the driver splits them, or before the options up to the next separator of any part
  // ("@", "/", "?", "&", ";", ",", ":", "#").
  std::size_t valueBegin = 0;
  std::size_t valueEnd = 0;
  // The session token's name written behind other characters in the name of a property the
  // driver reads ("=AWS_SESSION_TOKEN:t"): where that name begins, so that words can name what
  // stands before the token's. npos elsewhere.
  std::size_t propertyNameBegin = std::string_view::npos;
};

// Every such name of `uri` (a string with "://"), in the order written. Linear in the text.
std::vector<SecretNameAt> secretNamesIn(std::string_view uri,
                                        const ConnectionStringReading& driver);

// The same for any text: one with "://" as the driver reads it, one without as one part.
std::vector<SecretNameAt> secretNamesIn(std::string_view text);

// Where the values of the secrets' names that the driver does not read stand in `text`, each
// [begin, end) up to the next such name at most, so that together they are no longer than the
// text.
std::vector<std::pair<std::size_t, std::size_t>> secretValuesWrittenElsewhere(
    std::string_view text);

}  // namespace zanfo::connections

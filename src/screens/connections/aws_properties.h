#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a string that signs in with MONGODB-AWS writes in authMechanismProperties beside what the
// driver reads there. libmongoc 1.23 reads one property for it, AWS_SESSION_TOKEN (ASCII case
// aside), the first so named in the last option it reads as authMechanismProperties. Anything
// else written there that reads as a property (a name, then a character that reads as ":") may
// be the token under a misspelt name ("AWS_SESSION_TOKN:..."): the driver would sign in without
// it and the store would keep it as written, so Save refuses it. What the driver drops after its
// token (a piece with no ":") is the rest of the token (mechanism_properties.h), and refuses
// nothing. Options are read as the one reading reads them (connection_string_reading.h), names
// as meant (option_names.h).

namespace zanfo::connections {

inline constexpr std::string_view kPropertyMongodbAwsDoesNotRead =
    "Under MONGODB-AWS the driver reads no property of authMechanismProperties but "
    "AWS_SESSION_TOKEN, the first so named in the last authMechanismProperties, so a value "
    "written otherwise (under a misspelt name too) is not sent as the token and would be kept "
    "as written: write authMechanismProperties once, holding AWS_SESSION_TOKEN: and the token "
    "alone";

// Why Save refuses `uri`, which signs in with MONGODB-AWS, or nothing. Where a name (of the
// option or of the property) of a session token as meant that the driver does not read holds a
// character outside plain ASCII, or a control, the words name the first such character and say
// to write the name in plain ASCII; else, where anything is written there that the driver does
// not read, kPropertyMongodbAwsDoesNotRead. A blank, "\" or %-escape in such a name has the
// words of connection_string_doubts.h (kTokenTheDriverIgnores) where they apply.
struct AwsPropertiesRefusal {
  std::optional<std::string> ofACharacter;  // the words that name a character
  bool propertyNotRead = false;             // kPropertyMongodbAwsDoesNotRead applies
  // The words for options the driver does not read (isKnownOptionName), such as another
  // client's AWS_ACCESS_KEY_ID=...: it signs in without what they hold. They name the options
  // (nameableOptionName) and say where each credential belongs. Options whose name reads as
  // authMechanismProperties have the words above, and parts that a value takes in past a raw
  // "&" those of connection_string_doubts.h.
  std::optional<std::string> optionsNotRead;
};
AwsPropertiesRefusal awsPropertiesRefusal(std::string_view uri);

}  // namespace zanfo::connections

#pragma once

#include <string>

namespace zanfo::connections {

// The words that refuse, under MONGODB-AWS, options the driver does not read: `options` names
// them ("the option AWS_SESSION_TOKEN", "the options a, b and 2 others"), `one` where there is
// one.
inline std::string unreadUnderAws(const std::string& options, bool one) {
  return "Under MONGODB-AWS the driver does not read " + options +
         (one ? ", and signs in without it" : ", and signs in without them") +
         ": write the access key ID as the user name and the secret access key as the password "
         "(mongodb://ID:KEY@host/), a session token as authMechanismProperties=AWS_SESSION_TOKEN: "
         "and the token, and no option that the driver does not read";
}

}  // namespace zanfo::connections

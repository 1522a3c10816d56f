#pragma once

#include <string>
#include <string_view>

#include "platform/mongo/uri_parsing.h"
#include "screens/connections/connection_string_reading.h"

// libmongoc 1.23's verdict on a whole connection string (platform::DriverReading: whether it
// refuses the string and in which words, whether it signs in with MONGODB-AWS and fetches the
// machine's credentials), in time linear in the text.
//
// The driver rebuilds its document of options for each option it keeps, and walks its list of
// hosts for each host it adds, so a string of many options or hosts costs it the square of its
// length (15,000 unknown options in 100 kB: seconds). Few of those decide its verdict, so it is
// asked a string that keeps what decides it. Parts are split as the driver splits them
// (connection_string_reading.h), and kept byte for byte:
// 1. A string that the driver does not take for UTF-8, or that does not begin with "mongodb://"
//    or "mongodb+srv://", is asked as written: the driver refuses it before it reads a part.
// 2. Everything but the host list and the options (user information, an srv service name, the
//    database) is asked as written.
// 3. Every option that the driver knows (isKnownOptionName) stays, each time it is written. One it
//    does not know only warns, unless it has no "=" or its value does not %-decode
//    (platform::driverDecoded): those stay, the others go (driverIgnores). Each readPreferenceTags
//    adds a set of tags, and only whether there is one counts (a primary read preference refuses
//    any): the first that the driver reads stays, and each that it refuses (a part before a ","
//    with no ":", or a last part with no ":" that is not empty; "\" escapes as elsewhere).
// 4. A host list of more than kHostsAskedAtOnce hosts that holds no "?" and does not begin with
//    "@" (the driver refuses those at once) is asked after its first host in batches of
//    kHostsAskedAtOnce (platform::askDriverToReadHosts): whether the driver refuses a host of it
//    (it refuses the string in the same words, whichever host it is) and whether it holds another
//    host than the first (directConnection and loadBalanced refuse more than one). The list asked
//    is the first host and the first batch refused, else the first batch that holds another host,
//    else the first host alone.
// Since what goes could neither refuse the string nor change what the verdict is made of, the
// driver refuses the string asked where it refuses the whole string, in the same words, and
// otherwise reads the same credentials and settings from it.
//
// A client that connects is handed the string without the options the driver ignores
// (connectionStringForTheDriver): rules 1 and 2, and of rule 3 only what it says of the options the
// driver does not know. Every host and every option the driver knows stay, each time they are
// written (a "w" that is not a number holds against later ones, readPreferenceTags add up), so
// that the driver reads the same from it, in a time that does not grow with what it ignores, and
// logs no line about an option it ignores. The proxy options, which it ignores too, stay: Connect
// and session restore refuse them before anything is sent.
//
// The verdicts on the last strings asked (128 of them, within 8 MB of text) are kept, keyed by
// their whole text, so that Save, the cards' lines at each drawing, Connect, session restore and
// every status line ask the driver once per string.

namespace zanfo::connections {

inline constexpr std::size_t kHostsAskedAtOnce = 32;

// The string that the driver is asked for its verdict on `uri` (the rule above).
std::string askedOfTheDriver(std::string_view uri);

// Whether the driver ignores an option of `uri` (of its reading), which must be a string the
// driver takes for UTF-8: it only warns that it does not support it (rule 3).
bool driverIgnores(std::string_view uri, const ReadOption& option);

// The string a client is handed to connect with `uri` (Connect and session restore): `uri` byte
// for byte without the options the driver ignores, each with the "&" after it.
std::string connectionStringForTheDriver(std::string_view uri);

// The driver's verdict on the whole of `uri`, asked as the rule above says.
platform::DriverReading driverVerdictOn(std::string_view uri);

// Forgets the verdicts kept, so that a test asks the driver again (under another locale).
void forgetDriverVerdicts();

}  // namespace zanfo::connections

#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one rule for what a connection string could mean otherwise than libmongoc reads it, judged
// on the text as written: a percent-encoded character is never read as a raw one, and nothing of
// the driver is asked. Pure text work in one pass over the string; positions count bytes.
//
// The driver reads, after "://": the user information up to the first "@" before the first "/"
// (U), the host list from there (or from "://") up to that "/" (S), the database name up to the
// first "?" after it, and the options behind that "?" (O); without a "/" it reads no options. On
// that reading, in a string with a scheme:
//
// 1. An "@" where a password could end it (a ":" stands between "://" and that "@", outside a
//    bracketed address at the start of a host) is the driver's only where it is U. Any other one
//    (in a password, a host, a port, the database name, an option's value), and every one where
//    the driver reads no user information, means that a password cannot be told from a name
//    ("mongodb://root:1234/abcd@mongo:27017", "mongodb://h:1/?appName=me@corp").
// 2. The user information, as written, holds a "?" and after it an "=": options read as user
//    information ("mongodb://h?tlsCertificateKeyFilePassword=p0ss@word") or, after the
//    password's ":", a password holding a "?" that other readers take for the options' start
//    ("mongodb://root:Pa55?w=rd@mongo:27017/").
// 3. A secret option written before O, where the driver reads no option (a host, the database
//    name): "mongodb://u:p@h/db&proxyPassword=k3y".
// 4. An "@" in the host list with no ":" before it: the driver reads a host holding an "@" where
//    the user name may have held it ("mongodb://alice@corp@db:27017/").
// 5. A "?" in the host list: options that no "/" precedes ("mongodb+srv://u:pw@c.example?w=1").
// 6. A raw "&" in the value of a secret option or of authMechanismProperties, which the driver
//    ends the value at (ConnectionOption::rawAmpersand).
//
// Save refuses 1, 3, 2 in a password, and 2, 4 and 6 where the string holds a secret; Connect
// and session restore refuse them all. Where 1, 2 or 3 holds, the program cannot tell where the
// string's secrets stand: the whole string is its secret.

namespace zanfo::connections {

inline constexpr std::string_view kAtThatCouldEndAPassword =
    R"(The string holds a raw "@" that could end a password: write an "@" in a name, a password )"
    R"(or a value as %40, and a "/" or "?" in a user name or password as %2F or %3F)";

inline constexpr std::string_view kOptionsNeedASlash =
    R"(The options need a "/" before their "?": the driver reads them as part of the host list )"
    "without it";

inline constexpr std::string_view kQuestionMarkInThePassword =
    R"(The password holds a raw "?": write it as %3F)";

inline constexpr std::string_view kAtInTheUserName =
    R"(The user name holds a raw "@": write it as %40)";

// One thing the text could mean otherwise, in the words that say so.
struct Doubt {
  std::string words;
  bool refusedAtSave = false;  // else only Connect and session restore refuse it
  bool operator==(const Doubt&) const = default;
};

struct WrittenReading {
  std::vector<Doubt> doubts;  // in the order of the rule, each once
  // The password as written (between the first ":" of the user information and U) is not
  // empty, or a secret option is written anywhere; without a scheme, a ":" stands before an "@".
  bool holdsASecret = false;
  // Where 1, 2 or 3 holds, the program cannot tell where a secret stands.
  bool secretsLocated = true;
};

WrittenReading readAsWritten(std::string_view uri);

// The words of several doubts as one message: "The ...; the ...".
std::string joinedWords(const std::vector<Doubt>& doubts);

}  // namespace zanfo::connections

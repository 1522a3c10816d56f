#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one rule for what a connection string could mean otherwise than libmongoc reads it, judged
// on the text as written and read with the driver's own separators and escapes
// (connection_string_reading.h): a percent-encoded character is never read as a raw one, and
// nothing of the driver is asked. Pure text work; positions count bytes; linear in the text.
//
// On the driver's reading (user information U, host list, database name, options O), in a string
// with a scheme:
//
// 1. An "@" where a password could end it (a ":" stands between "://" and that "@", outside a
//    bracketed address at the start of a host that a "]" closes before the next host) is the
//    driver's only where it is U. Any other one (in a password, a host, a port, the database
//    name, an option's value), and every one where the driver reads no user information, means
//    that a password cannot be told from a name ("mongodb://root:1234/abcd@mongo:27017",
//    "mongodb://[root:1234/abcd@mongo:27017", "mongodb://h:1/?appName=me@corp").
// 2. The user information, as written, holds a "?" and after it an "=": options read as user
//    information ("mongodb://h?tlsCertificateKeyFilePassword=p0ss@word") or, after the
//    password's ":", a password holding a "?" that other readers take for the options' start
//    ("mongodb://root:Pa55?w=rd@mongo:27017/").
// 3. A secret's name written where the driver does not read that secret (secret_names.h): a
//    secret option's name and its "=" anywhere but as the whole name of an option of O
//    ("mongodb://u:p@h/db&proxyPassword=k3y", "...?appName=a?tlsCertificateKeyFilePassword=k"),
//    the session token's name and its ":" anywhere but as a property of authMechanismProperties
//    ("...?authMechanismProperties=SERVICE_NAME:x?AWS_SESSION_TOKEN:t").
// 4. A raw "\" before a ":", "@", "/" or "?" that would end a part there: the driver reads that
//    byte as part of a name ("mongodb://corp\:S3cret99@h/" is the user "corp\:S3cret99"), where
//    other readers end the name at it.
// 5. An "@" in the host list with no ":" before it: the driver reads a host holding an "@" where
//    the user name may have held it ("mongodb://alice@corp@db:27017/").
// 6. A "?" in the host list: options that no "/" precedes ("mongodb://h:27017?w=1"); in an srv
//    string the driver looks up a service name that holds them ("mongodb+srv://c.example?w=1").
// 7. A raw "&" in the value of a secret option or of authMechanismProperties, which the driver
//    ends the value at (ReadOption::rawAmpersand).
//
// Save refuses 1, 3, 4, 2 in a password, and 2, 5 and 7 where the string holds a secret; Connect
// and session restore refuse them all. Where 1 to 4 hold, the program cannot tell where the
// string's secrets stand: the whole string is its secret. So it is, refused by nothing, where a
// property of authMechanismProperties that the driver looks up holds the session token's name
// read as meant (written in another script, glued to its value): the copy outside the keychain
// could keep neither.
//
// The words of a doubt name its cause and a way to write the string that the driver reads as
// meant. Where following that way (a "/" before the options, a "\" written as %5C) moves where
// parts end, the string so written is judged too, and what it would be refused for is named as
// well, in words that say so ("in the string so written, ..."), so that one message names every
// change needed and says nothing untrue of the string as it stands.

namespace zanfo::connections {

inline constexpr std::string_view kAtThatCouldEndAPassword =
    R"(The string holds a raw "@" that could end a password: write an "@" in a name, a password )"
    R"(or a value as %40, and a "/" or "?" in a user name or password as %2F or %3F)";

inline constexpr std::string_view kOptionsNeedASlash =
    R"(The options need a "/" before their "?": the driver reads them as part of the host list )"
    "without it";

inline constexpr std::string_view kOptionsInTheServiceName =
    R"(The options need a "/" before their "?": the driver reads them as part of the service name )"
    "that it looks up without it";

inline constexpr std::string_view kOptionsReadAsUserInformation =
    R"(The options need a "/" before their "?": the driver reads them as part of the user )"
    "information without it";

inline constexpr std::string_view kQuestionMarkInThePassword =
    R"(The password holds a raw "?": write it as %3F)";

// Where the string asks for MONGODB-AWS with no credentials the driver reads, and writes the
// session token where the driver ignores it (a blank, a "\" or a %-escape in a name).
inline constexpr std::string_view kTokenTheDriverIgnores =
    R"(The property AWS_SESSION_TOKEN is written where the driver does not read it, so )"
    R"(MONGODB-AWS would sign in with credentials from elsewhere: write )"
    R"(authMechanismProperties=AWS_SESSION_TOKEN: and the token, with no blank, "\" or )"
    R"(%-escape in either name)";

// The same, where the token stands in an authMechanismProperties that a later one replaces: the
// driver keeps the last value an option is given.
inline constexpr std::string_view kTokenInAReplacedOption =
    R"(The option authMechanismProperties is written more than once, and the driver reads only )"
    R"(the last one, not the one that holds AWS_SESSION_TOKEN, so MONGODB-AWS would sign in with )"
    R"(credentials from elsewhere: write authMechanismProperties once, holding AWS_SESSION_TOKEN: )"
    R"(and the token alone, since MONGODB-AWS reads no other property)";

inline constexpr std::string_view kAtInTheUserName =
    R"(The user name holds a raw "@": write it as %40)";

// One thing the text could mean otherwise, in the words that say so.
struct Doubt {
  std::string words;
  bool refusedAtSave = false;  // else only Connect and session restore refuse it
  // A doubt of the string written as the words of the others say, not of the string itself.
  bool ofTheStringSoWritten = false;
  bool operator==(const Doubt&) const = default;
};

struct WrittenReading {
  // In the order of the rule, each once, then those of the string written as the words say.
  std::vector<Doubt> doubts;
  // The password as written (between the first ":" of the user information and U) is not
  // empty, or a secret's name is written anywhere; without a scheme, a ":" stands before an "@".
  bool holdsASecret = false;
  // Where 1 to 4 hold, the program cannot tell where a secret stands.
  bool secretsLocated = true;
};

WrittenReading readAsWritten(std::string_view uri);

// A connection's name judged by the same rule: one that holds "://" is stored without its
// secrets and shown masked as a string is, so what follows its first "://" is read as a string
// with a scheme; a name without "://" has nothing to doubt.
WrittenReading readNameAsWritten(std::string_view name);

// The words of several doubts as one message: "The ...; the ...", and "; in the string so
// written, the ..." before the doubts of the string written as the others say.
std::string joinedWords(const std::vector<Doubt>& doubts);

}  // namespace zanfo::connections

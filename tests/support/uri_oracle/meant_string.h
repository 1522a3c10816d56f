#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver_uri_reading.h"

// Connection strings built from parts whose meaning is known: the user, the password, the hosts,
// the database and the options a user means, each written as meant or percent-encoded. What the
// driver should read from the string is then known without reading the string, so the program's
// verdicts on it can be judged against libmongoc's reading and against the meaning.

namespace zanfo::testsupport {

// Ways a name is written through other scripts and copies that a person still reads as the
// name, so that what it means is known: a Turkish keyboard's capitals ("İ" for every "i"), a
// dotless "ı" for the first "i", the first letter full-width, a zero-width space or a soft hyphen
// inside, a control byte after it, an accent on its first vowel.
enum class NameSpelling {
  kAsIs,
  kTurkishCapitals,
  kDotlessI,
  kFullWidthFirstLetter,
  kZeroWidthSpaceInside,
  kSoftHyphenInside,
  kControlByteAfter,
  kAccentOnTheFirstVowel,
};
inline constexpr NameSpelling kEveryNameSpelling[] = {
    NameSpelling::kAsIs,
    NameSpelling::kTurkishCapitals,
    NameSpelling::kDotlessI,
    NameSpelling::kFullWidthFirstLetter,
    NameSpelling::kZeroWidthSpaceInside,
    NameSpelling::kSoftHyphenInside,
    NameSpelling::kControlByteAfter,
    NameSpelling::kAccentOnTheFirstVowel,
};

// `name` (ASCII) written that way.
std::string spelled(const std::string& name, NameSpelling spelling);

// What an option's or property's name as written is known to mean: the secret's name it spells
// one of those ways (ASCII case aside), or nothing.
std::optional<std::string> knownSecretName(const std::string& written);

struct MeantString {
  bool srv = false;
  std::optional<std::string> user;
  std::optional<std::string> password;  // written only with a user
  // Hosts as written, never encoded: a name, with ":" and a port where one is meant.
  std::vector<std::string> hosts = {"h"};
  std::optional<std::string> database;
  std::vector<std::pair<std::string, std::string>> options;  // name as written, value as meant
  bool encodeCredentials = false;
  bool encodeDatabase = false;
  bool encodeValues = false;
  bool slashBeforeOptions = true;  // a "/" before the "?" where no database is written
  // What is written before the first option and between options: the driver reads options only
  // after a "?" and split at "&"; with any other byte an option is stuck to the text before it.
  std::string beforeOptions = "?";
  std::string betweenOptions = "&";
  // What is written for each "," between the properties of authMechanismProperties: the driver
  // splits them at "," alone, after %-decoding the value.
  std::string betweenProperties = ",";
  // What is written between an option's name and its value: the driver reads "=" alone; a
  // full-width "＝" reads as one to a person.
  std::string optionSign = "=";
};

// The string as written.
std::string writtenString(const MeantString& meant);

// Every byte but A-Z, a-z, 0-9 and "-._~" as "%" and two upper-case hexadecimal digits.
std::string encodedByTheOracle(const std::string& text);

// Every "%" and two hexadecimal digits as the byte they encode; any other "%" stays.
std::string decodedByTheOracle(std::string_view text);

// A secret is meant: a password that is not empty, or a secret option (a TLS key file password
// under either name, the proxy's password, an AWS session token among the mechanism's
// properties).
bool meansASecret(const MeantString& meant);

// Every name and sign is written in plain ASCII: no secret's name spelt another way, no sign but
// "=" after an option's name and ":" after the session token's.
bool writtenPlainly(const MeantString& meant);

// A session token is meant under a name or sign written otherwise than in plain ASCII (of the
// token, of authMechanismProperties, or the sign after either), which the driver does not read.
bool writesATokenSpeltOtherwise(const MeantString& meant);
bool meansAPassword(const MeantString& meant);

// The meant values of the secret options (of the session token, the token alone); with
// `driverReads`, only those libmongoc reads (it ignores the proxy's password, and every name or
// sign written otherwise than in plain ASCII).
std::vector<std::string> meantSecretOptionValues(const MeantString& meant, bool driverReads);

// The meant values of the options that libmongoc does not read (driverKnowsOptionName: it warns
// that it ignores them), where it splits them as options (a "?" behind a "/" before the first, an
// "&" between them); but for the proxy's options, which other drivers read, and Connect refuses
// (the program keeps their values but the password's, a secret option). Whatever their names: no
// list of secret names decides it.
std::vector<std::string> meantValuesTheDriverIgnores(const MeantString& meant);

// An option of meantValuesTheDriverIgnores written right after a secret option or
// authMechanismProperties: to every reader it may be the rest of that value, cut at an "&" meant
// as %26, and the driver would send the value without it (Save refuses it, and asks for the
// option before the secret).
bool writesAnUnreadOptionAfterASecret(const MeantString& meant);

// The same meaning with the values meantValuesTheDriverIgnores lists emptied, their names kept.
MeantString withValuesTheDriverIgnoresEmptied(const MeantString& meant);

// The same meaning without its secrets: no password, and no secret option.
MeantString withoutSecrets(const MeantString& meant);

// The same meaning with every secret empty: the password, the secret options' values and the
// session token's value, their names and separators kept.
MeantString withSecretsEmptied(const MeantString& meant);

// The hosts as DriverUriReading::hosts lists them for the meaning.
std::string meantHosts(const MeantString& meant);

// Parts written as meant are compared as every reader reads them: a "%" and two hexadecimal
// digits in them are the byte they encode.

// Whether libmongoc reads from the string what is meant: the user, password, hosts and database,
// and the values of the secret options and of appName.
bool readAsMeant(const MeantString& meant, const DriverUriReading& reading);

// Whether libmongoc reads the meant secrets where they are meant: a meant password with its user
// (no password where none is meant), and the values of the secret options.
bool secretsReadAsMeant(const MeantString& meant, const DriverUriReading& reading);

// Whether libmongoc reads the meant password with the meant user, and the meant hosts.
bool passwordGoesWhereMeant(const MeantString& meant, const DriverUriReading& reading);

// Whether libmongoc keeps every meant secret a secret: a meant password with its user, and
// each meant secret option's value within the value of a secret option it reads (which may take
// in more, such as an option glued after it), never as a name or another option's value.
bool secretsKeptSecret(const MeantString& meant, const DriverUriReading& reading);

}  // namespace zanfo::testsupport

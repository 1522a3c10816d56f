#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

// The one reading of a connection string. Save's refusal, the copy the store keeps, the card's
// line, the mask of messages and of the driver's log lines, and the host and port read back all
// start from it. Pure text work in a few passes; positions count bytes.
//
// It is libmongoc 1.23's reading, srv strings and others alike, with the driver's separators and
// escapes (a raw "\" escapes the byte after it): behind "://", the user information up to the
// first "@" before the first "/" (U), its user name up to its first ":"; the host list (an srv
// string's service name) up to that "/"; the database name up to the first "?" after it; the
// options behind that "?", split at "&" alone, each named up to its first "=". Without a "/" the
// driver reads no options: a "?" before it is part of a host or of the service name it looks up.
//
// What may stand in clear is what the driver reads and is no secret: the value of every option
// whose name, as written, the driver does not read (isKnownOptionName, option_names.h) is a
// secret, whatever that name is (another client's "password", a misspelt or older driver's
// name, a letter of another alphabet), and so is the whole of an option part without "=". The
// proxy's host, port and user name, which other drivers read, are the exception.
//
// Where the program cannot be sure what the user meant, it hides more than the driver reads,
// in three ways and nowhere else:
// 1. Names read as meant: names and the sign after them as a person reads them, in any script and
//    every locale. A name is %-decoded, its compatibility forms folded (NFKC), what draws nothing
//    removed (default-ignorable code points, controls, separators, blanks among them), and "\"
//    too, combining marks dropped, "İ" and "ı" read as "i", and compared without regard to case
//    (option_names.h, base/text_as_read.h); the sign after it is its first character that reads
//    as "=" (an option's) or ":" (a property's), written raw (a full-width "＝" or "：", an
//    escaped one). An option whose name so read names a secret option, or authMechanismProperties
//    whose value so read names the session token with its ":" anywhere, carries a secret also
//    where the driver ignores it ("tlsCertificateKeyFile\Password=k3y",
//    "TLSCERTİFİCATEKEYFİLEPASSWORD=k3y", "AWS_SESSıON_TOKEN:t"); its value begins behind that
//    sign.
// 2. A secret value's separators: the value of a secret option, or of authMechanismProperties,
//    takes in each part after a raw "&" that holds no "=", or whose name the driver does not know
//    and names no secret: the driver ends the value at that "&", but the part is the rest of it.
//    Inside authMechanismProperties, read with the driver's scan (mechanism_properties.h), the
//    session token's value takes in each piece after its "," that the driver drops (no ":"), or
//    whose name the driver does not know and names no secret.
// 3. A raw "@" in a password: where an "@" that is not U has a ":" before it behind "://"
//    (outside a bracketed address that a "]" closes at a host's start), a password could end
//    there; the password runs from the first such ":" to the last such "@".
// Strings that reach the raw "&" of 2, or 3, or hold a secret's name where the driver does not
// read it (secret_names.h), read two ways (connection_string_doubts.h): only their masks need the
// widening, since Save and Connect refuse them or keep them whole in the keychain. Under
// MONGODB-AWS, a token that 1 alone finds, or any other property the driver does not read, is
// refused at Save (aws_properties.h).

namespace zanfo::connections {

// How many more rounds stripping and masking take at most. A malformed string can show a new
// secret once one is gone (a password nested in a password); each round reads the whole text, so
// a text that still changes after these shows nothing behind its "://" instead.
inline constexpr int kMostRoundsOfReading = 8;

// The first byte of `stops` in [from, to) that no backslash escapes, or std::string_view::npos.
// Every scan starts where libmongoc starts the same scan, so both agree on which bytes are
// escaped.
std::size_t findUnescaped(std::string_view text, std::size_t from, std::size_t to,
                          std::string_view stops);

// One option as the driver splits them: [begin, end), its name [begin, keyEnd).
struct ReadOption {
  std::size_t begin = 0;
  std::size_t keyEnd = 0;  // its first "=", or `end` where it has none
  std::size_t end = 0;     // its "&", or the end of the text
  // Its name as meant (widening 1) ends at its first character that reads as "=" (an escaped
  // "=" or a full-width "＝" too, written raw), at keyEnd where none comes before it; its value as
  // meant begins behind that character.
  std::size_t meantKeyEnd = 0;
  std::size_t meantValueBegin = 0;
  // Where its value ends once the parts after raw "&"s that are the rest of it are taken in
  // (widening 2); `end` where none is.
  std::size_t valueEnd = 0;
  // Its value, up to valueEnd, is a secret: a secret option's (widening 1 included), or the value
  // of any option whose name, as written, the driver does not read (isKnownOptionName).
  bool secret = false;
  // A part after a raw "&" that widening 2 reads as the rest of the value before it.
  bool restOfAValue = false;
  // What the driver makes of the first part after a raw "&" that this value takes in: it
  // refuses a part without "=", and reads one whose name it does not know as an option.
  enum class RawAmpersand { kNone, kBeforeAPartWithoutEquals, kBeforeAnOption };
  RawAmpersand rawAmpersand = RawAmpersand::kNone;

  // Where its value begins as meant.
  std::size_t valueBegin() const { return meantValueBegin; }
  // Where a secret's value is hidden from: its value, or the whole part where nothing in it reads
  // as a sign (no name can be told from a value there).
  std::size_t hiddenBegin() const { return meantKeyEnd == end ? begin : meantValueBegin; }
};

struct ConnectionStringReading {
  std::size_t afterScheme = 0;
  std::size_t slash = 0;                               // the first "/" behind "://", or the end
  std::size_t userInfoEnd = std::string_view::npos;    // U, or npos
  std::size_t passwordColon = std::string_view::npos;  // the first ":" before U, or npos
  std::size_t hostsBegin = 0;                          // the host list is [hostsBegin, slash)
  std::size_t optionsBegin = 0;                        // the "?" after that "/", or the end
  std::vector<ReadOption> options;                     // in the order written

  // The password as hidden, [passwordBegin, passwordEnd): from its ":" to the "@" that ends it;
  // widening 3 where an "@" could end a password where the driver ends none
  // (atThatCouldEndAPassword). npos where there is none.
  std::size_t passwordBegin = std::string_view::npos;
  std::size_t passwordEnd = std::string_view::npos;
  bool atThatCouldEndAPassword = false;
  bool atInAHost = false;           // an "@" in the host list with no ":" before it
  bool questionInTheHosts = false;  // a "?" in the host list

  // Whether the password as hidden is one to hide: an empty one ("u:@h") is no secret, since
  // the driver reads it apart from none.
  bool holdsAPassword() const {
    return passwordBegin != std::string_view::npos && passwordEnd > passwordBegin + 1;
  }
  // Whether an option is part of the password as hidden: it begins behind the password's ":"
  // and no later than the "@" that ends it (a "?" in a raw password begins no options).
  bool inThePassword(const ReadOption& option) const {
    return passwordBegin != std::string_view::npos && passwordBegin < option.begin &&
           option.begin <= passwordEnd;
  }
  // Whether the copy without secrets takes an option away with the password: it begins no later
  // than the end of a password to hide, so the text around it goes with the password's.
  bool goesWithThePassword(const ReadOption& option) const {
    return holdsAPassword() && option.begin <= passwordEnd;
  }
};

// Nothing for a text without "://" (a plain connection name). Any other text has a reading,
// also one that libmongoc would refuse.
std::optional<ConnectionStringReading> readConnectionString(std::string_view text);

// The one reading of a written port, libmongoc's: %-decoded, then as strtoul reads under the
// "C" locale (blanks, a "+", digits, and whatever follows the digits ignored: "27017x" and
// "%2027017" are 27017). Nothing unless that is a number from 1 to 65535.
std::optional<int> portNumber(std::string_view written);

}  // namespace zanfo::connections

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the parts of a connection string stand, read the way libmongoc reads one, so that what is
// removed before storing and hidden before showing is exactly what the driver would take for a
// secret. Pure text work; positions count bytes of the UTF-8 text.
//
//   scheme "://" [user [":" password] "@"] hosts ["/" [database] ["?" option ("&" option)*]]
//
// As in libmongoc, a backslash escapes the byte after it, so an escaped separator separates
// nothing. A string that is well-formed as libmongoc reads it, with one "@" behind a password, is
// read as the driver reads it; every string that Save keeps outside the keychain or Connect sends
// is such a string (connection_string_doubts.h). Other texts are only masked, and there some
// readings go beyond the driver's, all towards hiding more:
// - the user information ends at the last "@" before the host list, so a password with a raw
//   "@" is hidden whole (libmongoc itself stops at the first "@" and reads a host holding "@");
// - where a password stands before the first "@", the last "@" that a host list follows may lie
//   past the first "/" (a password with a raw "@" and "/": "alice:Zq9aB@Yx8c/Wv7d@127.0.0.1:1/";
//   "alice:pw@h:1/team@2024" hides up to the "@" of "2024"), but not past a "?" that an option's
//   "=" follows: there the options begin;
// - when the text between "://" and the first "/" is no host list (a password with a raw "/"),
//   the user information runs to the last later "@" before the options that a host list
//   follows;
// - after a secret option, or authMechanismProperties (whose properties can carry a secret), a
//   part after "&" that holds no "=", or whose name the driver does not know (isKnownOptionName)
//   and names no secret, is no option of its own but the rest of the value, which held a raw "&"
//   ("proxyPassword=PROXY&PW30", "proxyPassword=PrOx&Y5ecret=Zz9q",
//   "authMechanismProperties=SERVICE_NAME:a&b=c"); whether the value carries a secret is
//   decided over all of it ("SERVICE_NAME:a&AWS_SESSION_TOKEN:t" does).
// An "@" in an option is never part of the user information.

namespace zanfo::connections {

// One option as the driver splits them, at "&" alone: a secret option written inside another
// option's value (after a ";", a "?") is no option of its own, and such a string reads two ways
// (connection_string_doubts.h).
struct ConnectionOption {
  std::size_t begin = 0;       // the option's first byte
  std::size_t end = 0;         // one past its last byte (its "&" or the end of the text)
  std::size_t valueBegin = 0;  // after its "=", or `end` when it has none
  std::size_t keyEnd = 0;      // its "=", or `end` when it has none
  bool secret = false;         // its value, up to `end`, is a secret (see isSecretOption)
  // Where the value runs on past a raw "&", what the driver makes of the first part after it,
  // since it ends the value at that "&": it refuses a part without "=", and reads one whose name
  // it does not know as an option of that name.
  enum class RawAmpersand { kNone, kBeforeAPartWithoutEquals, kBeforeAnOption };
  RawAmpersand rawAmpersand = RawAmpersand::kNone;
};

struct ConnectionStringLayout {
  std::size_t hostsBegin = 0;
  std::size_t hostsEnd = 0;  // the "/" or "?" after the host list, or the end of the text
  // The user information: from the first byte after "://" up to the "@" at userInfoEnd.
  std::optional<std::size_t> userInfoEnd;
  // The ":" in front of the password, inside the user information; nothing without one.
  std::optional<std::size_t> passwordColon;
  std::vector<ConnectionOption> options;  // in the order they are written
};

// How many more rounds stripping and masking take at most. A malformed string can show a new
// secret once one is gone (a password nested in a password); each round reads the whole text, so
// a text that still changes after these shows nothing behind its "://" instead.
inline constexpr int kMostRoundsOfReading = 8;

// The first byte of `stops` in [from, to) that no backslash escapes, or std::string_view::npos:
// libmongoc's scans skip the byte after a backslash. Every scan starts where libmongoc starts the
// same scan, so both agree on which bytes are escaped.
std::size_t findUnescaped(std::string_view text, std::size_t from, std::size_t to,
                          std::string_view stops);

// Nothing for a text without "://" (a plain connection name). Any other text has a layout,
// also one that libmongoc would refuse.
std::optional<ConnectionStringLayout> layoutOf(std::string_view uri);

// The one reading of a written port, libmongoc's: %-decoded, then as strtoul reads under the
// "C" locale (blanks, a "+", digits, and whatever follows the digits ignored: "27017x" and
// "%2027017" are 27017). Nothing unless that is a number from 1 to 65535.
std::optional<int> portNumber(std::string_view written);

// Whether a host of the host list writes a port that libmongoc refuses (portNumber): "h:0",
// "h:99999", "h:", "[::1]:x". A bracketed address writes its port after its "]", so one that no
// "]" closes ("[::1/") writes none. The driver's own words for such a port blame the host.
bool holdsAPortOutOfRange(std::string_view uri);

// The proxy options `uri` writes, each once under its own name ("proxyHost", "proxyPort",
// "proxyUsername", "proxyPassword") in the order written: an option's key, %-decoded and
// compared without regard to ASCII case, as secret options are found. libmongoc 1.23 reads none of
// them: it ignores them with a warning.
std::vector<std::string_view> proxyOptionsOf(std::string_view uri);

// Whether an option (its key %-decoded and compared without regard to case, and its %-decoded
// value) carries a secret: the password of the TLS client key file under either of its names,
// the proxy's password, or AWS credentials handed in through authMechanismProperties (its value
// names the session token with its ":", anywhere, since other readers split it otherwise).
bool isSecretOption(std::string_view writtenKey, std::string_view decodedValue);

// The option that carries AWS credentials where its value names the session token.
inline constexpr std::string_view kMechanismPropertiesOption = "authMechanismProperties";

// The options whose value is a secret whatever it is, as this program spells them.
inline constexpr std::string_view kSecretOptionNames[] = {
    "tlsCertificateKeyFilePassword", "sslClientCertificateKeyPassword", "proxyPassword"};

// The property of authMechanismProperties whose value is a secret, with the ":" that the driver
// ends a property's name at, and its name alone.
inline constexpr std::string_view kSessionTokenProperty = "AWS_SESSION_TOKEN:";
inline constexpr std::string_view kSessionTokenName =
    kSessionTokenProperty.substr(0, kSessionTokenProperty.size() - 1);

// The name of the secret option that a key names whatever its value ("proxyPassword" for
// "PROXY%50assword"), or empty.
std::string_view secretOptionName(std::string_view writtenKey);

// Whether an option name, as written, is one libmongoc 1.23 reads (without regard to ASCII
// case, and without %-decoding, as it reads them), or one of the proxy options of the format,
// which it ignores but other drivers read. A name it does not know it ignores with a warning.
bool isKnownOptionName(std::string_view key);

// Whether an option key, as written, names a TLS setting that libmongoc knows (under its "tls…"
// or its older "ssl…" name, without regard to case); libmongoc turns TLS on for any of them
// unless the string turns it off. It reads keys as written: one it does not know, %-escaped or
// not, turns nothing on.
bool isTlsOption(std::string_view key);

// %XX sequences decoded as libmongoc decodes user names, passwords and option values; a "%" that
// does not start one stays as it is.
std::string percentDecoded(std::string_view text);

// The text from `from` on, %-decoded as percentDecoded decodes it, with where each decoded byte
// was written: origins[j] for byte j, and one more, the text's end.
struct DecodedText {
  std::string text;
  std::vector<std::size_t> origins;
};
DecodedText percentDecodedFrom(std::string_view text, std::size_t from);

// The secrets a connection string hands to the driver, each as written and %-decoded: the
// password (and the part of it before a raw "@" or "/", which the driver takes for the password)
// and the values of the secret options. Empty ones are left out.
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

}  // namespace zanfo::connections

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Pure text work on connection strings: building one from the form's fields, reading host and
// port back from one, and removing its password before it is stored. No Qt, no I/O; positions
// count bytes of the UTF-8 text, and nothing is trimmed unless said so.

namespace zanfo::connections {

inline constexpr std::string_view kDefaultHost = "localhost";
inline constexpr std::string_view kDefaultPortText = "27017";
inline constexpr std::int64_t kDefaultPort = 27017;

// RFC 3986 percent-encoding, as connection strings need it for user names and passwords: A-Z,
// a-z, 0-9 and "-._~" stay; every other byte becomes "%" and two upper-case hexadecimal digits.
std::string percentEncode(std::string_view text);

// The connection string a saved connection is made from. A non-empty `given` string wins
// unchanged and unchecked. Otherwise "mongodb://" + host + ":" + port, with the percent-encoded
// user name and password in front of the host only when both are non-empty.
std::string composeConnectionString(std::string_view given, std::string_view host,
                                    std::string_view portText, std::string_view username,
                                    std::string_view password);

struct HostAndPort {
  std::string host;
  std::string portText;
  bool operator==(const HostAndPort&) const = default;
};

// Where the ":" before the port that one host of a host list writes stands, or npos where it
// writes none, as libmongoc reads a host: a name writes its port after its first ":"
// ("h:27018"); an address in brackets writes it right after the "]" that closes it
// ("[::1]:27018"), so one that no ":" follows there ("[::1]") or that no "]" closes ("[::1")
// writes none: its colons are the address's.
std::size_t portColonOf(std::string_view host);

// Host and port text as they stand in `uri`: the host list the driver reads
// (connection_string_reading.h) behind its last "@", split where its last host writes its port
// (portColonOf), so the host keeps the hosts before it with their ports ("a:1,b:2,c" and "3").
// Without "://" both come from `fallback`; where the last host writes no port ("[::1]",
// "a:1,b"), the host is the whole list and the port text comes from `fallback`.
HostAndPort readHostAndPort(std::string_view uri, const HostAndPort& fallback);

// The largest port a record keeps: the store takes the port as a double, which holds every
// whole number up to 2^53 exactly.
inline constexpr std::int64_t kLargestRecordPort = std::int64_t{1} << 53;

// The port a saved connection's record keeps for a port text, the text as written (no
// %-decoding): without the ASCII white space around it (space, tab, line feed, vertical tab,
// form feed, carriage return), it must be a whole number, an optional "+" or "-" and then only
// ASCII digits, from 1 to kLargestRecordPort; anything else gives 27017 ("", "0", "-3", "abc",
// "12ab", "1]", "1.5", "%35"). A number the driver cannot connect to (99999) is kept as written:
// Connect refuses it, by the driver's own reading of the string (portNumber).
std::int64_t portFromText(std::string_view portText);

// Whether `text` is written as a connection string: a scheme name (a letter, then letters,
// digits, "+", "-" or ".") before its first "://". Its secrets are where its reading hides them
// (connection_string_reading.h), wherever the driver reads it as it is written (see
// secret_location.h).
bool hasScheme(std::string_view text);

// `uri` without the secrets its reading hides (a text without "://" has none): the password goes
// together with its ":" (the user name stays; an empty password, which the driver reads apart
// from none, is no secret and stays), and every secret option goes whole, with its "&" and the
// parts its value takes in.
// Everything else stays byte for byte, so the driver reads the same hosts, user, database and
// options from the result, but where taking a secret option away turns TLS off: the stored copy
// settles that by the driver's reading (connection_copies.h). A text with no secret comes back
// unchanged, so stripping twice changes nothing; one that still shows a new secret after
// kMostRoundsOfReading rounds keeps nothing behind its "://".
std::string stripPassword(std::string_view uri);

}  // namespace zanfo::connections

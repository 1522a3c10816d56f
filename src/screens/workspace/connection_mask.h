#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zanfo::workspace {

// What takes the place of a secret: six U+2022 bullets, the same whatever the secret's length so
// the shown text does not give the length away.
inline constexpr std::string_view kSecretMask =
    "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

// What takes the place of a password: a colon and the six bullets (19 bytes of UTF-8).
inline constexpr std::string_view kPasswordMask =
    ":\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

// Hides the secrets of a connection string before it is shown. The password as its reading hides
// it (connections::readConnectionString: the driver's, or up to the last "@" that could end a
// password), and wherever a ":" stands between "://" and the first "@" behind it, everything from
// that ":" up to that "@", become kPasswordMask; the value of every option that stripping
// removes, and what follows a secret's name wherever it is written (connections::secretNamesIn),
// become kSecretMask; every other byte stays. Where these
// overlap, the run they cover shows one mask. A text without "://" (a plain
// connection name) or without secrets comes back unchanged. The cuts fall next to ASCII
// separators, so no UTF-8 character is split. Masking a masked text changes nothing.
std::string maskConnectionString(std::string_view text);

// Where the secrets of the connection string that a message is about stand.
enum class SecretsStand {
  kWhereTheReadingHides,  // where connections::readConnectionString hides them
  kAnywhereInTheString,   // the whole string is its secret (connections::wholeStringIsSecret)
};

// A message about the connection `uri` (a driver's error may quote the string or a part of it)
// as it may be shown: every occurrence of the connection's password or secret option values
// (connections::connectionSecrets; also
// what follows a secret's name where the driver does not read it), as written or %-decoded and in
// any ASCII case, becomes kSecretMask, and so does every piece that
// the driver cuts off such a secret at a raw separator (connections::secretPieces), where it
// stands with its separator or as a word of its own, and so does every occurrence of the whole
// of a `uri` whose secrets stand anywhere in it; a connection string in it is masked. Which
// strings keep their secrets anywhere is connections::locateSecrets's to say: this text work
// takes it from the caller.
std::string maskSecrets(std::string_view message, std::string_view uri,
                        SecretsStand where = SecretsStand::kWhereTheReadingHides);

// maskSecrets of each of many messages about one `uri` (the driver's lines while it reads a
// string, one for each option it ignores), which works out what to hide once for them all.
std::vector<std::string> maskSecrets(std::span<const std::string_view> messages,
                                     std::string_view uri,
                                     SecretsStand where = SecretsStand::kWhereTheReadingHides);

}  // namespace zanfo::workspace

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

// A message about the connection string `uri` as it may be shown: every occurrence of the whole
// of `uri` (ASCII case aside) shows as `shownUri` (the string as its card shows it), and every
// other byte stays, so that no word the program, the driver or a server wrote is masked. Linear in
// the message and the string.
std::string withConnectionStringShownAs(std::string_view message, std::string_view uri,
                                        std::string_view shownUri);

// The same for each of many messages about one `uri` (the driver's log lines), whose automaton
// is built once for them all.
std::vector<std::string> withConnectionStringShownAs(std::span<const std::string_view> messages,
                                                     std::string_view uri,
                                                     std::string_view shownUri);

// The driver's log lines as they may be written, `uri` being the connection string of the client
// whose thread wrote them ("" for another thread): each whole quote of it as its card shows it,
// then every connection string a line quotes with its password masked (maskConnectionString), as
// a line may quote a string of another thread. The words around stay as the driver wrote them.
std::vector<std::string> shownDriverLines(std::span<const std::string_view> lines,
                                          std::string_view uri);

}  // namespace zanfo::workspace

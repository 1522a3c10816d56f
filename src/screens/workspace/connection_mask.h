#pragma once

#include <string>
#include <string_view>

namespace zanfo::workspace {

// What takes the place of a password: a colon and six U+2022 bullets (19 bytes of UTF-8), the same
// whatever the password's length so the shown text does not give the length away.
inline constexpr std::string_view kPasswordMask =
    ":\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";

// Hides the password of a connection string before it is shown. Everything from the first ":"
// of the credentials (between the first "://" and the first "@" behind it) up to that "@" is
// replaced by kPasswordMask; every other byte stays. A text without that shape (a plain
// connection name, no credentials, a user name alone) comes back unchanged. The cuts fall next
// to ASCII separators, so no UTF-8 character is split. Masking a masked text changes nothing.
std::string maskConnectionString(std::string_view text);

}  // namespace zanfo::workspace

#pragma once

#include <string>
#include <string_view>

namespace zanfo::workspace {

// Hides the password of a URL typed by hand (such as a page address given at launch) before the
// URL is shown: from the first ":" of its user information up to the "@" that ends it, the text
// becomes kPasswordMask; every other byte stays. It reads leniently, so that no form a browser
// or a person might take for user information shows a password:
// - leading blanks and control bytes are skipped; the scheme ("https:", in any case) may be
//   followed by any number of "/" and "\", or by none for http, https, ws, wss, ftp and file;
//   a text without a scheme is read from its start ("user:pw@host:80");
// - the user information ends at the last "@" before the first "/", "\", "?" or "#" behind the
//   scheme; when there is none there, at the last "@" of the whole text (a password holding a
//   raw "/", "?" or "#").
// Masking a masked text changes nothing.
std::string maskUrlPassword(std::string_view url);

}  // namespace zanfo::workspace

/*
 * Finds the password by position alone, without checking that the URL is valid. maskUrlPassword
 * skips leading blanks, lets authorityBegin find where user information can start, then looks for
 * the "@" that ends it and the first ":" from that start. Without such a pair the text comes back
 * unchanged.
 */
#include "screens/workspace/url_mask.h"

#include <algorithm>
#include <array>

#include "base/ascii_case.h"
#include "screens/workspace/connection_mask.h"

namespace zanfo::workspace {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool isSchemeByte(char c) {
  return isAsciiAlphanumeric(c) || c == '+' || c == '-' || c == '.';
}

bool isSlash(char c) {
  return c == '/' || c == '\\';
}

// Schemes whose URLs have a host even when no "//" follows the ":", as browsers read them.
bool isSpecialScheme(std::string_view scheme) {
  static constexpr std::array<std::string_view, 6> kSpecial = {"http", "https", "ws",
                                                               "wss",  "ftp",   "file"};
  return std::any_of(kSpecial.begin(), kSpecial.end(), [scheme](std::string_view special) {
    return equalsIgnoringAsciiCase(scheme, special);
  });
}

// Where the authority (user information and host) begins: behind the scheme and its slashes,
// or behind the leading slashes when there is no scheme.
std::size_t authorityBegin(std::string_view url, std::size_t start) {
  std::size_t at = start;
  if (at < url.size() && isAsciiLetter(url[at])) {
    std::size_t colon = at;
    while (colon < url.size() && isSchemeByte(url[colon]))
      ++colon;
    if (colon < url.size() && url[colon] == ':') {
      // In "user:pw@host" no slash follows the ":" and "user" is not special, so the start stays
      // before "user" and the password is still found.
      const bool slashFollows = colon + 1 < url.size() && isSlash(url[colon + 1]);
      if (slashFollows || isSpecialScheme(url.substr(at, colon - at))) at = colon + 1;
    }
  }
  while (at < url.size() && isSlash(url[at]))
    ++at;
  return at;
}

}  // namespace

std::string maskUrlPassword(std::string_view url) {
  std::size_t start = 0;
  // The cast matters where char is signed: bytes from 0x80 up would be negative and skipped as
  // blanks.
  while (start < url.size() && static_cast<unsigned char>(url[start]) <= 0x20)
    ++start;
  const std::size_t begin = authorityBegin(url, start);
  const std::size_t authorityEnd = std::min(url.find_first_of("/\\?#", begin), url.size());
  std::size_t userInfoEnd = url.substr(0, authorityEnd).rfind('@');
  if (userInfoEnd == kNone || userInfoEnd < begin) userInfoEnd = url.rfind('@');
  if (userInfoEnd == kNone || userInfoEnd < begin) return std::string(url);
  const std::size_t colon = url.find(':', begin);
  // Also true when no ":" exists, since kNone is the largest size; in "u@h:80" the ":" belongs to
  // the port.
  if (colon >= userInfoEnd) return std::string(url);

  std::string masked(url.substr(0, colon));
  masked += kPasswordMask;
  masked += url.substr(userInfoEnd);
  return masked;
}

}  // namespace zanfo::workspace

#include "screens/workspace/url_mask.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zanfo::workspace {
namespace {

#define PASSWORD_MASK ":\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"

TEST(MaskUrlPassword, HidesThePasswordOfEveryFormOfUserInformation) {
  struct Case {
    std::string_view name;
    std::string_view url;
    std::string_view expected;
  };
  const Case cases[] = {
      {"empty text", "", ""},
      {"no user information", "http://127.0.0.1:99999/", "http://127.0.0.1:99999/"},
      {"a user name alone stays", "https://alice@h:99999/", "https://alice@h:99999/"},
      {"user and password", "https://u:secret@h:99999/", "https://u" PASSWORD_MASK "@h:99999/"},
      {"any case of scheme", "HTTPS://u:secret@h/", "HTTPS://u" PASSWORD_MASK "@h/"},
      {"leading blanks and control bytes", " \t\x01https://u:secret@h/",
       " \t\x01https://u" PASSWORD_MASK "@h/"},
      {"empty user name", "https://:secret@h/", "https://" PASSWORD_MASK "@h/"},
      {"empty password", "https://u:@h/", "https://u" PASSWORD_MASK "@h/"},
      {"a password with colons", "https://u:a:b@h/", "https://u" PASSWORD_MASK "@h/"},
      {"a password with a raw @", "https://u:p@ss@h:1/", "https://u" PASSWORD_MASK "@h:1/"},
      {"a password with a raw /", "https://u:pa/ss@h:1/x", "https://u" PASSWORD_MASK "@h:1/x"},
      {"a password with a raw ? and #", "https://u:p?a#ss@h/", "https://u" PASSWORD_MASK "@h/"},
      {"a password with a raw \\", "https://u:pa\\ss@h/", "https://u" PASSWORD_MASK "@h/"},
      {"an @ in the query behind user information", "https://u:pw@h:0x/?to=a@b",
       "https://u" PASSWORD_MASK "@h:0x/?to=a@b"},
      {"backslashes for slashes", "https:\\\\u:secret@h/", "https:\\\\u" PASSWORD_MASK "@h/"},
      {"no slashes after a browser's scheme", "https:u:secret@h/", "https:u" PASSWORD_MASK "@h/"},
      {"one slash", "http:/u:secret@h/", "http:/u" PASSWORD_MASK "@h/"},
      {"another scheme", "ftp://u:secret@h/", "ftp://u" PASSWORD_MASK "@h/"},
      {"no scheme", "u:secret@h:8080", "u" PASSWORD_MASK "@h:8080"},
      {"no scheme, slashes first", "//u:secret@h/", "//u" PASSWORD_MASK "@h/"},
      {"percent-encoded password", "https://u:p%40ss@h/", "https://u" PASSWORD_MASK "@h/"},
      {"multi-byte user and password", "https://j\xC3\xBCrgen:p\xC3\xA4ss@h/",
       "https://j\xC3\xBCrgen" PASSWORD_MASK "@h/"},
      {"a host and port without user information", "localhost:99999", "localhost:99999"},
      {"an @ behind the host, which could end a password with a raw /", "https://h:99999/?to=a@b",
       "https://h" PASSWORD_MASK "@b"},
      {"already masked", "https://u" PASSWORD_MASK "@h/", "https://u" PASSWORD_MASK "@h/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(maskUrlPassword(c.url), c.expected);
    EXPECT_EQ(maskUrlPassword(c.expected), c.expected) << "masking twice changes the text";
  }
}

#undef PASSWORD_MASK

}  // namespace
}  // namespace zanfo::workspace

// Text as a person reads it: the same name however it was typed or copied, in every locale.
#include "base/text_as_read.h"

#include <gtest/gtest.h>

#include <string>

#include "support/turkish_locale.h"

namespace zanfo {
namespace {

struct ReadCase {
  const char* name;
  std::string text;
  std::string read;
};

const ReadCase kReadCases[] = {
    {"ASCII is case folded", "ProxyPassword", "proxypassword"},
    {"a Turkish capital dotted I",
     "TLSCERT\xC4\xB0"
     "FICATE",
     "tlscertificate"},
    {"a dotless i", "AWS_SESS\xC4\xB1ON_TOKEN", "aws_session_token"},
    {"full-width letters and sign", "\xEF\xBD\x90roxy\xEF\xBC\x9D", "proxy="},
    {"a zero-width space draws nothing", "File\xE2\x80\x8BPassword", "filepassword"},
    {"a soft hyphen draws nothing", "Pass\xC2\xADword", "password"},
    {"a control byte and blanks", "a\x01 b\tc\x7F", "abc"},
    {"a no-break space and an ideographic space",
     "a\xC2\xA0"
     "b\xE3\x80\x80"
     "c",
     "abc"},
    {"combining marks are dropped", "pa\xCC\x81ssw\xC3\xB6rd", "password"},
    {"a ligature is its letters", "\xEF\xAC\x81le", "file"},
    {"the Kelvin sign is a k",
     "\xE2\x84\xAA"
     "ey",
     "key"},
    {"a sharp s folds to ss",
     "Stra\xC3\x9F"
     "e",
     "strasse"},
    {"a full-width colon", "TOKEN\xEF\xBC\x9A", "token:"},
    {"a malformed byte stays",
     "a\xFF"
     "b",
     "a\xFF"
     "b"},
    {"a letter outside ASCII stays a letter", "\xD0\xBF", "\xD0\xBF"},
};

TEST(TextAsRead, ReadsANameAsAPersonReadsIt) {
  for (const ReadCase& c : kReadCases) {
    EXPECT_EQ(textAsRead(c.text), c.read) << c.name;
  }
}

TEST(TextAsRead, ReadsTheSameUnderEveryLocale) {
  for (const char* locale : {testsupport::kTurkishLocale, testsupport::kTurkishUtf8Locale}) {
    const testsupport::TurkishLocale turkish(locale);
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    for (const ReadCase& c : kReadCases) {
      EXPECT_EQ(textAsRead(c.text), c.read) << c.name << " under " << locale;
    }
    EXPECT_EQ(textAsRead("TLSCERTIFICATE"), "tlscertificate") << locale;
  }
}

TEST(TextAsRead, FindsTheFirstCharacterThatReadsAsASign) {
  struct Case {
    std::string text;
    char sign;
    std::size_t at;
  };
  const Case cases[] = {
      {"name=value", '=', 4},
      {"name\xEF\xBC\x9Dvalue=x", '=', 4},  // full-width
      {"name\xEF\xB9\xA6value", '=', 4},    // small
      {"name\xE2\x81\xBCvalue", '=', 4},    // superscript
      {"TOKEN\xEF\xBC\x9Avalue", ':', 5},   // full-width colon
      {"name%3Dvalue", '=', std::string::npos},
      {"\xE2\xA9\xB5", '=', std::string::npos},  // reads as "=="
      {"\xFF=", '=', 1},
      {"", '=', std::string::npos},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(firstCharacterReadAs(c.text, c.sign), c.at) << c.text;
  }
}

TEST(TextAsRead, TellsWhichCharactersShowAGlyph) {
  for (const char32_t shows : {U'a', U'=', U'\u0131', U'\u0130', U'\uFF50', U'\u4E2D'}) {
    EXPECT_TRUE(showsAGlyph(shows)) << static_cast<unsigned>(shows);
  }
  for (const char32_t hidden : {U'\u0001', U' ', U'\u00A0', U'\u200B', U'\u00AD', U'\u0301',
                                U'\u2028', U'\uE000', U'\U000E0001'}) {
    EXPECT_FALSE(showsAGlyph(hidden)) << static_cast<unsigned>(hidden);
  }
}

}  // namespace
}  // namespace zanfo

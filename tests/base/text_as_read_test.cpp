// Text as a person reads it: the same name however it was typed or copied, in every locale.
#include "base/text_as_read.h"

#include <gtest/gtest.h>

#include <string>

#include "support/turkish_locale.h"

namespace zanfo {
namespace {

// Feeds names to the text reader as they might be typed or pasted, and compares the folded result
// with the plain one a reader would see. One table of inputs serves two tests: it runs first in
// whatever locale the process has, then again under two Turkish ones, so a fold that depends on
// the locale shows up as a difference. Two further tables check the byte offset of the first
// character that reads as a given sign, and how a single code point looks on screen.
struct ReadCase {
  const char* name;
  std::string text;
  std::string read;
};

// Several literals are split after an escape because \x takes in all the hex digits that follow:
// written in one piece, \xB0 and FICATE would begin with the escape \xB0F, which does not fit in a
// char.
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
    // ASSERT rather than EXPECT: if the locale could not be entered, the comparisons below would
    // pass or fail without saying anything about Turkish rules.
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
    // A byte offset into the text as given, not into its folded form, or npos when no character
    // reads as the sign.
    std::size_t at;
  };
  // In the second case the full-width sign at byte 4 wins over the ASCII one at byte 12. A percent
  // escape is not decoded, a character that reads as two signs is no match for one, and a
  // malformed byte is stepped over as one byte.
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

// What a character looks like where it stands, by its category and whether it is
// default-ignorable, which wins over the category.
TEST(TextAsRead, TellsWhatACharacterLooksLike) {
  using enum CharacterLook;
  struct Case {
    char32_t codePoint;
    CharacterLook look;
    const char* what;
  };
  // The telling rows are those where the category alone would mislead: U+0600 is a format
  // character and U+1680 a space, yet both are drawn, while U+FE0F is a mark and U+3164 a letter,
  // yet neither shows.
  const Case cases[] = {
      {U'a', kGlyph, "a letter"},
      {U'=', kGlyph, "a sign"},
      {U'\u0131', kGlyph, "a dotless i"},
      {U'\uFF50', kGlyph, "a full-width letter"},
      {U'\u4E2D', kGlyph, "an ideograph"},
      {U'\u0600', kGlyph, "a format character that is drawn"},
      {U'\u1680', kGlyph, "the Ogham space mark, drawn as a stroke"},
      {U'\uE000', kGlyph, "a private-use code point, a font's sign or a box"},
      {U'\u0378', kGlyph, "an unassigned code point, a box"},
      {U' ', kBlank, "a space"},
      {U'\t', kBlank, "a tab"},
      {U'\u00A0', kBlank, "a no-break space"},
      {U'\u2003', kBlank, "an em space"},
      {U'\u202F', kBlank, "a narrow no-break space"},
      {U'\u3000', kBlank, "an ideographic space"},
      {U'\u0301', kCombining, "a combining accent"},
      {U'\u093F', kCombining, "a spacing mark"},
      {U'\u20DD', kCombining, "an enclosing mark"},
      {U'\u0001', kNothing, "a control"},
      {U'\u007F', kNothing, "delete"},
      {U'\u0085', kNothing, "a control outside ASCII"},
      {U'\u200B', kNothing, "a zero-width space"},
      {U'\u00AD', kNothing, "a soft hyphen"},
      {U'\u2028', kNothing, "a line separator"},
      {U'\uFE0F', kNothing, "a variation selector, a mark"},
      {U'\u3164', kNothing, "the Hangul filler, a letter"},
      {U'\U000E0001', kNothing, "a language tag"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(characterLook(c.codePoint), c.look) << c.what;
  }
}

}  // namespace
}  // namespace zanfo

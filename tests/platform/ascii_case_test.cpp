#include "base/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

#include "support/turkish_locale.h"

namespace zanfo {
namespace {

// Only A-Z and a-z change, under a locale that lowers "I" to 0xFD, uppers "i" to 0xDD and gives
// bytes of UTF-8 sequences a case of their own.
TEST(AsciiCase, OnlyAsciiLettersChangeWhateverTheLocale) {
  struct Case {
    std::string text;
    std::string lower;
    std::string upper;
  };
  const Case cases[] = {
      {"", "", ""},
      {"x.INVALID", "x.invalid", "X.INVALID"},
      {"Insert Limit", "insert limit", "INSERT LIMIT"},
      {"09+-.[]@`{", "09+-.[]@`{", "09+-.[]@`{"},
      {"\xC4\xB1\xC3\x87\xDD\xFD", "\xC4\xB1\xC3\x87\xDD\xFD", "\xC4\xB1\xC3\x87\xDD\xFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const testsupport::TurkishLocale turkish;
    ASSERT_TRUE(turkish.entered()) << turkish.missing();
    EXPECT_EQ(asciiLowered(c.text), c.lower);
    EXPECT_EQ(asciiUppered(c.text), c.upper);
    EXPECT_TRUE(equalsIgnoringAsciiCase(c.lower, c.upper));
    EXPECT_EQ(findIgnoringAsciiCase("<<" + c.upper + ">", c.lower, 1), c.text.empty() ? 1u : 2u);
  }
  EXPECT_FALSE(equalsIgnoringAsciiCase("\xC4", "\xE4"));  // Ä and ä in ISO-8859-9
}

TEST(AsciiCase, AlphanumericMeansAsciiLettersAndDigits) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool expected = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= 'a' && byte <= 'z');
    EXPECT_EQ(isAsciiAlphanumeric(c), expected) << byte;
  }
}

}  // namespace
}  // namespace zanfo

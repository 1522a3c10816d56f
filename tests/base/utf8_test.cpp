// The one strict reading of UTF-8: which bytes make a character, where each character starts
// and ends, and what a malformed byte is (a character of its own).
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanfo {
namespace {

// Pins down how bytes are split into characters. A table lists texts with the characters expected
// from them, and one loop decodes each text from front to back while asking, for each byte on the
// way, where its character starts and ends. The remaining tests cover the length of a broken
// sequence's well-formed beginning, the check of a whole text, and encoding, which must decode
// back to the same value.
struct DecodeCase {
  const char* name;
  std::string text;
  // The characters, one after the other: each one's length, and its value or U+FFFD.
  std::vector<std::pair<std::size_t, char32_t>> characters;
};

// The lengths of a row must add up to the size of its text, since the test steps by them. A broken
// sequence is not one unit: E4 B8 before an x gives two malformed characters of one byte, then the
// x.
const DecodeCase kDecodeCases[] = {
    {"ASCII and a two-, three- and four-byte character",
     "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
     {{1, 'a'}, {2, 0xE9}, {3, 0x4E2D}, {4, 0x1F600}}},
    {"an overlong two-byte form is two bytes of their own",
     "\xC0\x80",
     {{1, kReplacementCharacter}, {1, kReplacementCharacter}}},
    {"C1 leads too", "\xC1\xBF", {{1, kReplacementCharacter}, {1, kReplacementCharacter}}},
    {"an overlong three-byte form",
     "\xE0\x80\xAF",
     {{1, kReplacementCharacter}, {1, kReplacementCharacter}, {1, kReplacementCharacter}}},
    {"a surrogate",
     "\xED\xA0\x80",
     {{1, kReplacementCharacter}, {1, kReplacementCharacter}, {1, kReplacementCharacter}}},
    {"beyond U+10FFFF",
     "\xF4\x90\x80\x80",
     {{1, kReplacementCharacter},
      {1, kReplacementCharacter},
      {1, kReplacementCharacter},
      {1, kReplacementCharacter}}},
    {"leads F5 to FF lead nothing",
     "\xF5\x80\xF7\xFF",
     {{1, kReplacementCharacter},
      {1, kReplacementCharacter},
      {1, kReplacementCharacter},
      {1, kReplacementCharacter}}},
    {"a sequence cut short, then ASCII",
     "\xE4\xB8x",
     {{1, kReplacementCharacter}, {1, kReplacementCharacter}, {1, 'x'}}},
    {"a stray continuation byte after a whole character",
     "\xE4\xB8\xAD\x80",
     {{3, 0x4E2D}, {1, kReplacementCharacter}}},
    {"the last scalar value and a well-formed U+FFFD",
     "\xF4\x8F\xBF\xBF\xEF\xBF\xBD",
     {{4, 0x10FFFF}, {3, 0xFFFD}}},
};

TEST(Utf8, EachByteBelongsToOneCharacterReadStrictly) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.name);
    std::size_t at = 0;
    for (const auto& [length, value] : c.characters) {
      const Utf8Character decoded = decodeUtf8At(c.text, at);
      EXPECT_EQ(decoded.length, length) << at;
      EXPECT_EQ(decoded.codePoint, value) << at;
      // The value alone cannot tell a malformed byte from a U+FFFD really present in the text; the
      // length can, as the well-formed one takes three bytes, EF BF BD.
      EXPECT_EQ(decoded.isMalformed(), value == kReplacementCharacter && length == 1);
      // Every byte of the character leads back to its start and on to its end.
      for (std::size_t k = 0; k < length; ++k) {
        const auto byte = static_cast<std::int64_t>(at + k);
        EXPECT_EQ(characterStart(c.text, byte), static_cast<std::int64_t>(at)) << byte;
        EXPECT_EQ(characterEnd(c.text, byte), static_cast<std::int64_t>(at + length)) << byte;
        EXPECT_EQ(isCharacterBoundary(c.text, byte), k == 0) << byte;
      }
      // Steps by the expected length, not the decoded one, so one wrong answer does not shift the
      // checks after it.
      at += length;
    }
    EXPECT_EQ(at, c.text.size());
    // The end of the text is a boundary too, though no character starts there.
    EXPECT_TRUE(isCharacterBoundary(c.text, static_cast<std::int64_t>(at)));
  }
}

TEST(Utf8, TheWellFormedPrefixOfASequenceIsWhatACodecReplacesAtOnce) {
  const struct {
    std::string text;
    std::size_t prefix;
  } cases[] = {
      {"\xE4\xB8x", 2},    {"\xE4\xB8\xAD", 3}, {"\xF0\x9F\x98", 3}, {"\xE0\x80", 1},
      {"\xED\xA0\x80", 1}, {"\x80", 1},         {"\xC0\x80", 1},     {"a", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(utf8PrefixLength(c.text, 0), c.prefix) << c.text;
}

TEST(Utf8, ValidTextHasNoMalformedByteAndEncodesBackToItself) {
  EXPECT_TRUE(isValidUtf8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"));
  EXPECT_TRUE(isValidUtf8(""));
  EXPECT_FALSE(isValidUtf8("ok\xC0\x80"));
  EXPECT_FALSE(isValidUtf8("\xE4\xB8"));
  // Covers the encoded lengths of one, two, three and four bytes, and the highest code point.
  for (const char32_t value : {U'a', U'\u00E9', U'\u4E2D', U'\U0001F600', U'\U0010FFFF'}) {
    std::string out;
    appendUtf8(out, value);
    EXPECT_EQ(decodeUtf8At(out, 0).codePoint, value);
    // The decoded length must equal the whole output, so nothing extra was appended.
    EXPECT_EQ(decodeUtf8At(out, 0).length, out.size());
  }
}

}  // namespace
}  // namespace zanfo

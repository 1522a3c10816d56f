/*
 * Pins down how a text is shortened to a given number of characters, with an ellipsis added only
 * when something was left out. A table covers short inputs, where UTF-8 sequences and backslash
 * escapes must stay whole, and a second test cuts a value of several megabytes at the shared
 * bound.
 */
#include "screens/workspace/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zanfo::workspace {
namespace {

struct PrefixCase {
  std::string_view name;
  std::string_view text;
  std::size_t characters;
  std::string_view shown;
};

constexpr PrefixCase kPrefixCases[] = {
    {"empty", "", 3, ""},
    {"shorter", "ab", 3, "ab"},
    {"exactly as long", "abc", 3, "abc"},
    {"one more", "abcd", 3, "abc\u2026"},
    {"two-byte characters count once", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3,
     "\xC3\xA9\xC3\xA9\xC3\xA9\u2026"},
    {"a four-byte character is never split", "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 2,
     "a\xF0\x9F\x98\x80\u2026"},
    {"an escape counts the characters it is written with", "a\\nbc", 3, "a\\n\u2026"},
    {"an escape that does not fit is left out whole", "ab\\u00e9c", 6, "ab\u2026"},
    {"an escape that fits is kept whole", "ab\\u00e9c", 8, "ab\\u00e9\u2026"},
    {"an escaped backslash is one escape", "\\\\\\\\x", 3, "\\\\\u2026"},
    {"a backslash cut short by the end is a character", "ab\\", 3, "ab\\"},
    {"a stray byte counts as one", "\xFF\xFF\xFF\xFF", 2, "\xFF\xFF\u2026"},
    {"a sequence cut short counts its bytes one by one", "a\xE2\x82", 3, "a\xE2\x82"},
};

TEST(ShownPrefix, KeepsTheFirstCharactersByTheTable) {
  for (const PrefixCase& c : kPrefixCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shownPrefix(c.text, c.characters), c.shown);
  }
}

TEST(ShownPrefix, AValueOfMegabytesGivesATextOfTheBound) {
  std::string value;
  for (int i = 0; i < 1 << 20; ++i)
    value += "\xE2\x82\xAC\\u0001";  // a character and an escape of six
  const std::string shown = shownPrefix(value);
  ASSERT_LT(shown.size(), 3 * kShownCharacters);
  // The ellipsis takes three bytes in UTF-8, so what stands before it must be an unchanged prefix
  // of the value.
  const std::string_view kept = std::string_view(shown).substr(0, shown.size() - 3);
  EXPECT_EQ(kept, std::string_view(value).substr(0, kept.size()));
  EXPECT_EQ(std::string_view(shown).substr(kept.size()), "\u2026");
  // 571 pieces of seven characters, and the next piece's character.
  EXPECT_EQ(kept.size(), 571 * 9 + 3);
}

}  // namespace
}  // namespace zanfo::workspace

/*
 * Checks how a line is cut into words, from the class of a single code up to the unit around a
 * column. Classes decide which neighbours belong together, and a step from a small letter to a
 * capital also ends a unit. findWordStart and findWordEnd skip whitespace on their way, while
 * getWordAtColumn answers the unit under the column as a start and an end just past it. Columns
 * are byte offsets, and those outside the line are brought back to its nearest end.
 */
#include "editor/core/cursor/word_boundary.h"

#include <gtest/gtest.h>

#include <string>

namespace zanfo::editor {
namespace {

TEST(GetCharClass, ClassesCodesByTheTable) {
  struct Case {
    std::int64_t code;
    CharClass expected;
  };
  // Many codes sit on both sides of a range's edge, such as 191 and 192 or 55215 and 55216, so a
  // bound moved by one shows up. Codes 11 and 12 are Other, although C's isspace counts them as
  // whitespace.
  const Case cases[] = {
      {9, CharClass::Whitespace},    {10, CharClass::Whitespace},   {13, CharClass::Whitespace},
      {32, CharClass::Whitespace},   {11, CharClass::Other},        {12, CharClass::Other},
      {95, CharClass::Underscore},   {96, CharClass::Punctuation},  {127, CharClass::Other},
      {191, CharClass::Other},       {192, CharClass::Lowercase},   {255, CharClass::Lowercase},
      {591, CharClass::Lowercase},   {592, CharClass::Other},       {1024, CharClass::Lowercase},
      {55215, CharClass::Lowercase}, {55216, CharClass::Other},     {-1, CharClass::Other},
      {'A', CharClass::Uppercase},   {'z', CharClass::Lowercase},   {'7', CharClass::Digit},
      {'.', CharClass::Punctuation}, {'~', CharClass::Punctuation}, {0, CharClass::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(getCharClass(c.code), c.expected);
  }
}

// Letters, digits and underscores join with one another; other classes join only with themselves.
TEST(IsSameWord, JoinsWordClassesAndEqualClassesOnly) {
  EXPECT_TRUE(isSameWord(CharClass::Digit, CharClass::Underscore));
  EXPECT_TRUE(isSameWord(CharClass::Uppercase, CharClass::Lowercase));
  EXPECT_FALSE(isSameWord(CharClass::Punctuation, CharClass::Other));
  EXPECT_TRUE(isSameWord(CharClass::Other, CharClass::Other));
  EXPECT_TRUE(isSameWord(CharClass::Whitespace, CharClass::Whitespace));
  EXPECT_FALSE(isSameWord(CharClass::Whitespace, CharClass::Lowercase));
  EXPECT_FALSE(isSameWord(CharClass::Punctuation, CharClass::Lowercase));
}

struct ColumnCase {
  std::string text;
  std::int64_t column;
  std::int64_t expected;
};

TEST(FindWordStart, StepsBackOverOneUnit) {
  // From column 4 of "foo bar" the blank is skipped first, then foo, giving 0. Only a capital
  // right after a small letter starts a new unit: "fooBar" stops at 3, but "FOOBar" and "foo_Bar"
  // go back to 0.
  const ColumnCase cases[] = {
      {"foo bar", 4, 0},
      {"foo bar", 5, 4},
      {"foo bar", 7, 4},
      {"foo bar", 99, 4},
      {"foo bar", 0, 0},
      {"foo bar", -2, 0},
      {"fooBar", 6, 3},
      {"fooBar", 4, 3},
      {"fooBar", 3, 0},
      {"FOOBar", 6, 0},
      {"getHTTPResponse", 15, 3},
      {"foo_Bar", 7, 0},
      {"x1B", 3, 0},
      {"foo..bar", 5, 3},
      {"  foo", 1, 0},
      {"  foo", 2, 0},
      {"a+b", 2, 1},
      {"", 5, 0},
      {"a\tb", 2, 0},
      {"v2_count9", 9, 0},
      {"x = y;", 6, 5},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.column));
    EXPECT_EQ(findWordStart(c.text, c.column), c.expected);
  }
}

TEST(FindWordEnd, StepsForwardOverOneUnit) {
  // Whitespace ahead is skipped together with the word behind it, so "foo bar" goes from 3 to 7
  // and "a\tb" from 1 to 3. A vertical tab is Other, not whitespace, and so forms a unit of its
  // own, ending at 2.
  const ColumnCase cases[] = {
      {"foo bar", 0, 3},     {"foo bar", 3, 7},  {"foo bar", 7, 7}, {"foo bar", 99, 7},
      {"fooBar", 0, 3},      {"fooBar", 3, 6},   {"FOOBar", 0, 6},  {"getHTTPResponse", 3, 15},
      {"foo.bar", 3, 4},     {"foo..bar", 3, 5}, {"x  ", 1, 3},     {"1.5e3", 2, 5},
      {"aBC", 0, 1},         {"aBC", 1, 3},      {"", 0, 0},        {"a\vb", 1, 2},
      {"snake_case", 0, 10}, {"a\tb", 1, 3},     {"x12y", 0, 4},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.column));
    EXPECT_EQ(findWordEnd(c.text, c.column), c.expected);
  }
}

TEST(GetWordAtColumn, AnswersTheUnitUnderTheColumn) {
  struct Case {
    std::string text;
    std::int64_t column;
    std::int64_t start;
    std::int64_t end;
  };
  // Unlike the two searches, this takes one blank or one punctuation mark at a time: "..." at 1
  // gives 1 to 2. A column at or past the end takes the last unit. The last literal is split
  // because \x02a would be read as a single escape.
  const Case cases[] = {
      {"", 0, 0, 0},
      {"", 7, 0, 0},
      {"foo bar", 0, 0, 3},
      {"foo bar", 2, 0, 3},
      {"foo bar", 3, 3, 4},
      {"foo bar", 4, 4, 7},
      {"foo bar", 7, 4, 7},
      {"foo bar", 50, 4, 7},
      {"foo bar", -1, 0, 3},
      {"fooBar", 2, 0, 3},
      {"fooBar", 3, 3, 6},
      {"...", 1, 1, 2},
      {"   ", 1, 1, 2},
      {"  foo", 0, 0, 1},
      {"  foo", 2, 2, 5},
      {"\x01\x02"
       "a",
       0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.column));
    const auto word = getWordAtColumn(c.text, c.column);
    EXPECT_EQ(word[0], c.start);
    EXPECT_EQ(word[1], c.end);
  }
}

// A multi-byte character is one letter: its continuation bytes take the class of its lead byte,
// so no word boundary falls inside it (the byte-wise classing alone would end 'café' between the
// two bytes of the é).
TEST(WordBoundariesOfNonAsciiText, NeverFallInsideACharacter) {
  const std::string cafe = "caf\xC3\xA9";  // café
  EXPECT_EQ(findWordEnd(cafe, 0), 5);
  EXPECT_EQ(findWordStart(cafe, 5), 0);
  // Column 4 lies between the two bytes of the é, and the search still goes back to the word's
  // start.
  EXPECT_EQ(findWordStart(cafe, 4), 0);
  EXPECT_EQ(getWordAtColumn(cafe, 1), (std::array<std::int64_t, 2>{0, 5}));
  EXPECT_EQ(getWordAtColumn(cafe, 4), (std::array<std::int64_t, 2>{0, 5}));

  // Three letters of two bytes fill 0 to 6, the blank is at 6, two characters of three bytes fill
  // 7 to 13, and the mark ends at 14.
  const std::string words = "\xD0\xBF\xD1\x80\xD0\xB8 \xE4\xB8\x96\xE7\x95\x8C!";  // при 世界!
  EXPECT_EQ(findWordEnd(words, 0), 6);
  EXPECT_EQ(findWordEnd(words, 6), 13);
  EXPECT_EQ(findWordEnd(words, 13), 14);
  EXPECT_EQ(findWordStart(words, 13), 7);
  EXPECT_EQ(findWordStart(words, 10), 7);
  EXPECT_EQ(getWordAtColumn(words, 8), (std::array<std::int64_t, 2>{7, 13}));

  // A capital after a non-ASCII small letter is a camel-case step.
  const std::string camel = "\xC3\xA9t\xC3\xA9Ok";  // étéOk
  // The letters before the capital take 2 + 1 + 2 bytes, so the step falls at 5.
  EXPECT_EQ(findWordEnd(camel, 0), 5);
  EXPECT_EQ(findWordStart(camel, 7), 5);

  // A stray continuation byte is a character of its own, of class Other.
  const std::string stray = "ab\x80\x80 c";
  EXPECT_EQ(findWordEnd(stray, 0), 2);
  // Neighbouring stray bytes share the class Other and so form one unit, from 2 to 4.
  EXPECT_EQ(findWordEnd(stray, 2), 4);
  EXPECT_EQ(getWordAtColumn(stray, 3), (std::array<std::int64_t, 2>{2, 4}));
}

TEST(InitCoreCursorWordBoundary, CanBeCalledTwice) {
  initCoreCursorWordBoundary();
  initCoreCursorWordBoundary();
  EXPECT_EQ(findWordEnd("ab cd", 0), 2);
}

}  // namespace
}  // namespace zanfo::editor

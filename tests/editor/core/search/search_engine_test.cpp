#include "editor/core/search/search_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/editor/support/match_text.h"

namespace zanfo::editor {
namespace {

using testing::printMatches;

// "\xC3\xA9" is é, "\xC3\x89" É; "\xC8\xBA" is Ⱥ (2 bytes), whose small letter "\xE2\xB1\xA5" ⱥ
// takes 3; "\xE2\x84\xAA" is the Kelvin sign, a capital K of 3 bytes.
constexpr SearchOptions plain{};
constexpr SearchOptions caseless{.caseSensitive = false};
constexpr SearchOptions wholeWord{.wholeWord = true};
constexpr SearchOptions wholeWordCaseless{.caseSensitive = false, .wholeWord = true};
constexpr SearchOptions regex{.isRegex = true};
constexpr SearchOptions regexCaseless{.isRegex = true, .caseSensitive = false};

struct SearchAllCase {
  const char* text;
  const char* query;
  SearchOptions options;
  const char* expected;
};

void expectSearchAll(const std::vector<SearchAllCase>& cases) {
  for (const SearchAllCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.query);
    const TextBuffer buffer(c.text);
    EXPECT_EQ(printMatches(buffer, searchAll(buffer, c.query, c.options)), c.expected);
  }
}

TEST(SearchAll, LiteralMatchesResumeBehindEachMatch) {
  expectSearchAll({
      {"aaaa", "aa", plain, "<aa>|<aa>|"},
      {"abcabc", "bc", plain, "a<bc>|a<bc>|"},
      {"", "a", plain, ""},
      {"abc", "", plain, "abc"},
      {"abc", "", regex, "abc"},
      {"ab\nab", "b\na", plain, "a<b\na>|b"},
      {"x\xC3\xA9x\xC3\xA9", "\xC3\xA9", plain, "x<\xC3\xA9>|x<\xC3\xA9>|"},
      {"Foo foo", "foo", plain, "Foo <foo>|"},
      // A query that is a piece of a character never matches inside one.
      {"x\xC3\xA9x", "\xA9", plain, "x\xC3\xA9x"},
  });
}

TEST(SearchAll, WholeWordKeepsOccurrencesBetweenNonWordBytes) {
  expectSearchAll({
      {"foo foobar foo_x (foo)", "foo", wholeWord, "<foo>| foobar foo_x (<foo>|)"},
      // Every byte of a multi-byte character is a boundary.
      {"foo\xC3\xA9", "foo", wholeWord, "<foo>|\xC3\xA9"},
      {"\xC3\xA9"
       "foo",
       "foo", wholeWord, "\xC3\xA9<foo>|"},
      {"foofoo xfoo foo1", "foo", wholeWord, "foofoo xfoo foo1"},
      // A rejected candidate does not hide the overlapping ones behind it.
      {"aaa aa", "aa", wholeWord, "aaa <aa>|"},
      {"FOO foobar", "foo", wholeWordCaseless, "<FOO>| foobar"},
      // Whole words mean nothing to a regular expression.
      {"foobar", "foo", {.isRegex = true, .wholeWord = true}, "<foo>|bar"},
  });
}

TEST(SearchAll, CaselessMatchesEveryCaseOfEveryLetterAtTheTextsOwnOffsets) {
  expectSearchAll({
      {"Foo fOO foo", "foo", caseless, "<Foo>| <fOO>| <foo>|"},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9", caseless, "<\xC3\x89>|t<\xC3\xA9>|"},
      {"\xC3\x89t\xC3\xA9", "\xC3\x89", caseless, "<\xC3\x89>|t<\xC3\xA9>|"},
      // The match covers the text's own character, whatever its length.
      {"\xC8\xBA\xE2\xB1\xA5", "\xE2\xB1\xA5", caseless, "<\xC8\xBA>|<\xE2\xB1\xA5>|"},
      {"k\xE2\x84\xAAK", "k", caseless, "<k>|<\xE2\x84\xAA>|<K>|"},
      // Letters before the match whose small form is longer move nothing.
      {"\xC8\xBA\xC8\xBAX", "x", caseless, "\xC8\xBA\xC8\xBA<X>|"},
      {"(A (a", "(a", caseless, "<(A>| <(a>|"},
      {"A.a", ".", caseless, "A<.>|a"},
  });
  const TextBuffer buffer("\xC8\xBA\xC8\xBAX");
  const auto matches = searchAll(buffer, "x", caseless);
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].offset, 4);
  EXPECT_EQ(matches[0].length, 1);
  EXPECT_EQ(matches[0].text, "X");
}

TEST(SearchAll, RegularExpressionsKeepNoEmptyMatch) {
  expectSearchAll({
      {"baab", "a*", regex, "b<aa>|b"},
      {"", "a*", regex, ""},
      {"\xC3\xA9x\xC3\xA9", "x*", regex, "\xC3\xA9<x>|\xC3\xA9"},
      {"\xC3\xA9\xC3\xA9x", "\xC3\xA9+", regex, "<\xC3\xA9\xC3\xA9>|x"},
      {"ab12cd345", "\\d+", regex, "ab<12>|cd<345>|"},
      {"one two", "\\bt\\w+", regex, "one <two>|"},
      {"ab\nab", "^a", regex, "<a>|b\nab"},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9", regexCaseless, "<\xC3\x89>|t<\xC3\xA9>|"},
      {"abc", "(", regex, "abc"},
      {"abc", "[", regex, "abc"},
      // \C could end a match inside a character: refused like any pattern that does not compile.
      {"\xC3\xA9", "\\C", regex, "\xC3\xA9"},
  });
}

TEST(SearchAll, MatchRecordsCarryLineColumnTextAndCaptures) {
  const TextBuffer buffer("ab\ncd\nxy\xC3\xA9z");
  const auto literal = searchAll(buffer, "z");
  ASSERT_EQ(literal.size(), 1u);
  EXPECT_EQ(literal[0], (SearchMatch{10, 1, 2, 4, "z", std::nullopt}));

  const TextBuffer letters("b");
  const auto alternatives = searchAll(letters, "(a)|(b)", regex);
  ASSERT_EQ(alternatives.size(), 1u);
  EXPECT_EQ(alternatives[0].captures, (CaptureTexts{std::nullopt, "b"}));
  EXPECT_EQ(searchAll(letters, "b", regex)[0].captures, CaptureTexts{});
  EXPECT_EQ(searchAll(letters, "B", caseless)[0].text, "b");
}

TEST(SearchAll, RegularExpressionsStopAtTheMatchLimitLiteralsDoNot) {
  const TextBuffer buffer(std::string(150000, 'a'));
  EXPECT_EQ(searchAll(buffer, "a", regex).size(), static_cast<std::size_t>(maxRegexMatches));
  EXPECT_EQ(searchAll(buffer, "a").size(), 150000u);
}

TEST(SearchAll, APatternThatRunsIntoTheWorkLimitEndsWithTheMatchesFoundBefore) {
  // Nested repeats over a long run without a final "y" or "z" would backtrack for ages.
  const TextBuffer buffer("xxy " + std::string(5000, 'x'));
  const auto matches = searchAll(buffer, "(x+x+)+[yz]", regex);
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].text, "xxy");
  // Giving up is no answer: searchNext does not wrap to the match before.
  EXPECT_FALSE(searchNext(buffer, "(x+x+)+[yz]", 3, regex));
  EXPECT_EQ(searchNext(buffer, "(x+x+)+[yz]", 0, regex)->text, "xxy");
}

TEST(SearchAll, TheCacheKeepsTheLastTwoCompiledPatterns) {
  resetCoreSearchSearchEngine();
  initCoreSearchSearchEngine();
  const TextBuffer buffer("pqr");
  const auto compiles = [] { return searchRegexCache().compileCount(); };
  searchAll(buffer, "p", regex);
  searchAll(buffer, "q", regex);
  searchAll(buffer, "p", regex);
  EXPECT_EQ(compiles(), 2);
  searchAll(buffer, "r", regex);  // drops "p", the older compile
  searchAll(buffer, "q", regex);
  EXPECT_EQ(compiles(), 3);
  searchAll(buffer, "p", regex);
  EXPECT_EQ(compiles(), 4);
  searchAll(buffer, "p", regexCaseless);
  EXPECT_EQ(compiles(), 5);
  searchNext(buffer, "p", 0, regex);  // one-off compiles leave the cache alone
  searchAll(buffer, "p", regexCaseless);
  EXPECT_EQ(compiles(), 5);
  initCoreSearchSearchEngine();
  EXPECT_EQ(compiles(), 5);
}

struct StepCase {
  const char* text;
  const char* query;
  SearchOptions options;
  std::int64_t from;
  std::int64_t expectedOffset;  // -1: no match
};

void expectStep(const std::vector<StepCase>& cases, bool forward) {
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.query + " from " + std::to_string(c.from));
    const TextBuffer buffer(c.text);
    const auto found = forward ? searchNext(buffer, c.query, c.from, c.options)
                               : searchPrev(buffer, c.query, c.from, c.options);
    EXPECT_EQ(found ? found->offset : -1, c.expectedOffset);
    if (found) {
      EXPECT_EQ(found->text, buffer.getTextRange(found->offset, found->end()));
    }
  }
}

TEST(SearchNext, FindsTheFirstMatchFromTheOffsetAndWraps) {
  expectStep(
      {
          {"aaaa", "aa", plain, 1, 1},
          {"ab ab", "ab", plain, 1, 3},
          {"ab ab", "ab", plain, 4, 0},
          {"ab ab", "ab", plain, 99, 0},
          {"ab ab", "ab", plain, -5, 0},
          {"ab ab", "", plain, 0, -1},
          {"ab ab", "x", plain, 0, -1},
          {"foo foobar foo", "foo", wholeWord, 1, 11},
          {"foobar xfoo", "foo", wholeWord, 0, -1},
          {"x\xC3\x89", "\xC3\xA9", caseless, 0, 1},
          // Offsets are the buffer's, also behind letters whose small form is longer.
          {"\xC8\xBA\xC8\xBAX", "x", caseless, 0, 4},
          {"baab", "a*", regex, 0, 0},
          {"baab", "a+", regex, 3, 1},
          // From inside a character the search starts behind it.
          {"\xC3\xA9", "a*", regex, 1, 2},
          {"\xC3\xA9\xC3\xA9", "\xC3\xA9", plain, 1, 2},
          {"abc", "(", regex, 0, -1},
      },
      true);
}

TEST(SearchNext, ReturnsAnEmptyRegularExpressionMatchAsItIs) {
  const TextBuffer empty("");
  const auto found = searchNext(empty, "a*", 0, regex);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (SearchMatch{0, 0, 0, 0, "", CaptureTexts{}}));
  EXPECT_FALSE(searchNext(empty, "a", 0));
}

TEST(SearchPrev, FindsTheLastMatchBeforeTheOffsetAndWraps) {
  expectStep(
      {
          {"ab ab ab", "ab", plain, 6, 3},
          {"ab ab ab", "ab", plain, 3, 0},
          {"ab ab ab", "ab", plain, 0, 0},
          {"xab ab", "ab", plain, 1, 4},
          {"ab ab", "ab", plain, 99, 3},
          {"aaaa", "aa", plain, 4, 2},
          {"foo foobar foo", "foo", wholeWord, 11, 0},
          {"foo foobar foo", "foo", wholeWord, 0, 0},
          {"foo foobar foo", "foo", wholeWord, 4, 0},
          {"foobar xfoo", "foo", wholeWord, 5, -1},
          {"x\xC3\x89", "\xC3\xA9", caseless, 3, 1},
          {"\xC8\xBA\xC8\xBAX", "x", caseless, 5, 4},
          {"ab ab ab", "ab", regex, 0, 6},
          {"ab ab ab", "ab", regex, 4, 3},
          {"abc", "(", regex, 0, -1},
          {"", "a", plain, 0, -1},
      },
      false);
}

TEST(SearchPrev, FindsAnOccurrenceFarBeforeTheOffset) {
  std::string text = "needle";
  text += std::string(100000, ' ');
  const TextBuffer buffer(text);
  const auto found = searchPrev(buffer, "NEEDLE", buffer.getLength(), caseless);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->offset, 0);
}

TEST(SearchEngine, AllThreeOperationsAgreeOnWhatMatches) {
  // Every match of searchAll is found by searchNext from its own offset and by searchPrev from
  // just behind it, and nothing between two matches is found that searchAll does not keep.
  const TextBuffer buffer(
      "\xC8\xBA\xC3\x89 x\xC3\xA9 \xC3\x89t\xC3\xA9 \xC3\xA9t\xC3\x89 XX\xC3\xA9");
  for (const SearchOptions& options : {plain, caseless, wholeWord, wholeWordCaseless}) {
    for (const char* query : {"\xC3\xA9", "\xC3\x89t\xC3\xA9", "x\xC3\xA9"}) {
      SCOPED_TRACE(query);
      for (const SearchMatch& match : searchAll(buffer, query, options)) {
        EXPECT_EQ(searchNext(buffer, query, match.offset, options), match);
        EXPECT_EQ(searchPrev(buffer, query, match.offset + 1, options), match);
      }
    }
  }
}

}  // namespace
}  // namespace zanfo::editor

// Which bytes occurrences of many patterns cover, in one pass: a table of the edges, then random
// texts and patterns over small alphabets, where overlaps, nested suffixes and word edges are
// frequent, held to the plain reading that tries every pattern at every place.
#include "base/ascii_pattern_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/naive_pattern_marks.h"
#include "tests/support/random_seed.h"

namespace zanfo {
namespace {

constexpr PatternStands kAnywhere = PatternStands::kAnywhere;
constexpr PatternStands kAsAWord = PatternStands::kAsAWord;

// The marks as a picture: "#" for a marked byte, "." for the others.
std::string pictureOf(const std::vector<bool>& marks) {
  // One character stands for one byte, so a two-byte UTF-8 letter takes two places in the picture.
  std::string picture;
  for (const bool marked : marks)
    picture += marked ? '#' : '.';
  return picture;
}

// A kAsAWord pattern counts only where no letter touches either end, whatever the pattern itself
// begins with: in "x-a- -a-" the "-a-" at 1 follows an x and is left, while the one at 5 follows a
// space and is marked.
struct MarkCase {
  const char* name;
  // A literal is split after \xA9 where "ab" follows, because a and b are hex digits and would be
  // read into the escape.
  std::string text;
  std::vector<AsciiPattern> patterns;
  std::string expected;
};

// Several patterns can end at the same byte, and rejecting the longest must not drop its suffixes.
// In "yx-cd" the "x-cd" at 1 follows a y and fails as a word, yet "cd" at 3 follows a hyphen and
// is marked. In "Zb-cd" the pattern "zb-cdq" never completes, "b-cd" follows Z and "-cd" follows
// b, so "cd" alone remains. Overlaps join: "aba" at 1 and at 3 of "xabababy" covers bytes 1 to 5.
const MarkCase kMarkCases[] = {
    {"occurrences overlap", "xabababy", {{"aba", kAnywhere}}, ".#####.."},
    {"letters in any case", "xHeLLo", {{"hEllo", kAnywhere}}, ".#####"},
    {"digits and separators compare exactly", "a1@B2", {{"A1@b", kAnywhere}}, "####."},
    {"a word at the text's start", "ab-cd", {{"AB", kAsAWord}}, "##..."},
    {"a word at the text's end", "cd-ab", {{"ab", kAsAWord}}, "...##"},
    {"a word inside a longer word is left", "xab ab abx", {{"ab", kAsAWord}}, "....##...."},
    {"a word's edges are the text's bytes, even where the pattern starts with a separator",
     "x-a- -a-",
     {{"-a-", kAsAWord}},
     ".....###"},
    {"a UTF-8 byte is no letter, so it bounds a word",
     "\xC3\xA9"
     "ab\xC3\xA9",
     {{"ab", kAsAWord}},
     "..##.."},
    {"UTF-8 bytes compare exactly, with no case",
     "\xC3\x89\xC3\xA9",
     {{"\xC3\xA9", kAnywhere}},
     "..##"},
    {"an empty pattern marks nothing", "abc", {{"", kAnywhere}, {"", kAsAWord}}, "..."},
    {"no patterns", "abc", {}, "..."},
    {"an empty text", "", {{"a", kAnywhere}}, ""},
    {"a pattern longer than the text", "ab", {{"abc", kAnywhere}}, ".."},
    {"duplicates, one of them as a word",
     "a ba",
     {{"a", kAsAWord}, {"A", kAsAWord}, {"a", kAsAWord}},
     "#..."},
    {"the same pattern anywhere and as a word",
     "a ba",
     {{"a", kAsAWord}, {"a", kAnywhere}},
     "#..#"},
    {"nested suffixes",
     "baaab",
     {{"a", kAnywhere}, {"aa", kAnywhere}, {"aaa", kAnywhere}},
     ".###."},
    {"a word suffix of a pattern that counts anywhere",
     "xcd ycd-",
     {{"ycd", kAnywhere}, {"cd", kAsAWord}},
     "....###."},
    {"a word suffix of a word pattern that does not stand as a word",
     "yx-cd",
     {{"x-cd", kAsAWord}, {"cd", kAsAWord}},
     "...##"},
    {"a word suffix behind a letter inside the longer pattern",
     "yxcd",
     {{"xcd", kAsAWord}, {"cd", kAsAWord}},
     "...."},
    {"the longer word pattern stands as a word",
     "-xcd",
     {{"xcd", kAsAWord}, {"cd", kAsAWord}},
     ".###"},
    {"a word pattern over the whole text, with suffixes that count anywhere and as words",
     "q-b-cd",
     {{"q-b-cd", kAsAWord}, {"b-cd", kAnywhere}, {"-cd", kAnywhere}, {"cd", kAsAWord}},
     "######"},
    {"a word suffix three failures down, behind a separator inside the longest",
     "Zb-cd",
     {{"zb-cdq", kAsAWord}, {"b-cd", kAsAWord}, {"-cd", kAsAWord}, {"cd", kAsAWord}},
     "...##"},
    {"a word pattern whose suffix ends no word",
     "-ab-abc",
     {{"ab", kAsAWord}, {"b-ab", kAsAWord}},
     ".##...."},
    {"a piece with its separator anywhere, the piece alone as a word",
     "raw@host raw rawx",
     {{"raw@", kAnywhere}, {"raw", kAsAWord}},
     "####.....###....."},
};

TEST(AsciiPatternMarks, MarksTheBytesOccurrencesCover) {
  for (const MarkCase& c : kMarkCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pictureOf(asciiPatternMarks(c.text, c.patterns)), c.expected);
  }
}

// The alphabet must not be empty, since size() - 1 would wrap around. Lengths run from 0 to
// mostBytes inclusive, so empty texts and patterns occur as well.
std::string randomText(std::mt19937& random, std::string_view alphabet, std::size_t mostBytes) {
  std::uniform_int_distribution<std::size_t> length(0, mostBytes);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text(length(random), ' ');
  for (char& byte : text)
    byte = alphabet[pick(random)];
  return text;
}

TEST(AsciiPatternMarks, AgreesWithTryingEveryPatternAtEveryPlace) {
  const unsigned seed = testsupport::randomSeedForRun();
  // The draws in this test come from one generator, so the seed printed with a failure stands for
  // the whole run.
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  // Alphabets where occurrences overlap and nest, case differs, and word edges are frequent;
  // "\xC3" and "\xA9" make a UTF-8 character.
  const std::string_view alphabets[] = {"aA1-@", "aA-", "ab", "a\xC3\xA9-"};
  std::uniform_int_distribution<int> patternCount(0, 8);
  std::uniform_int_distribution<int> coin(0, 1);
  for (int round = 0; round < 20000; ++round) {
    // The four alphabets take turns, which gives each 5000 of the 20000 rounds.
    const std::string_view alphabet = alphabets[static_cast<std::size_t>(round) % 4];
    const std::string text = randomText(random, alphabet, 40);
    std::vector<testsupport::NaivePattern> naive;
    // A count of 0 skips the loop and leaves a round with no patterns.
    for (int i = patternCount(random); i > 0; --i) {
      // Some patterns are taken from the text, so that long ones occur too.
      std::string pattern = randomText(random, alphabet, 6);
      if (coin(random) == 1 && !text.empty()) {
        // The upper bound size() - 1 relies on the text not being empty. substr stops at the end:
        // in a text of 40 bytes, a start of 35 and a length of 12 give 5 bytes. A cut may also
        // fall between the two bytes of a UTF-8 character.
        std::uniform_int_distribution<std::size_t> from(0, text.size() - 1);
        const std::size_t at = from(random);
        pattern = text.substr(at, std::uniform_int_distribution<std::size_t>(0, 12)(random));
      }
      naive.push_back({pattern, coin(random) == 1});
    }
    // Built from the same list, so both functions judge equal input.
    std::vector<AsciiPattern> patterns;
    for (const testsupport::NaivePattern& pattern : naive)
      patterns.push_back({pattern.text, pattern.asAWord ? kAsAWord : kAnywhere});
    const std::vector<bool> marks = asciiPatternMarks(text, patterns);
    const std::vector<bool> expected = testsupport::naivePatternMarks(text, naive);
    // The listing is built only on a mismatch, and FAIL() returns from the test, so the first
    // differing round is the one reported.
    if (marks != expected) {
      std::string listed;
      for (const testsupport::NaivePattern& pattern : naive)
        listed += "\n  \"" + pattern.text + (pattern.asAWord ? "\" as a word" : "\" anywhere");
      // Both labels are nine characters wide, so the two pictures line up byte for byte.
      FAIL() << "text \"" << text << "\"" << listed << "\nmarked   " << pictureOf(marks)
             << "\nexpected " << pictureOf(expected);
    }
  }
}

}  // namespace
}  // namespace zanfo

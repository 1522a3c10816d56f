/*
 * Fixes how a line of Markdown is split into coloured spans, given whether it lies inside a code
 * fence. Rules for whole lines come first: fences, fence content, headings, horizontal rules,
 * quotes and list items. Only a line that none of them takes is scanned for code, bold and italic
 * spans. The tables cover the borders between these rules, and a random test checks that spans
 * cover each line without gaps. A fence line or fence content also gets a background token ahead
 * of its spans.
 */
#include "editor/view_model/direct_markdown_tokenizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/editor/support/direct_token_text.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using testing::describeDirectTokens;

struct MarkdownCase {
  std::string text;
  int inFence;
  const char* tokens;
};

void PrintTo(const MarkdownCase& c, std::ostream* out) {
  *out << "«" << c.text << "» fence " << c.inFence;
}

class DirectMarkdownRules : public ::testing::TestWithParam<MarkdownCase> {};

TEST_P(DirectMarkdownRules, ColoursTheLine) {
  const MarkdownCase& c = GetParam();
  EXPECT_EQ(
      describeDirectTokens(directTokenizeMarkdownLine(c.text, c.inFence, testing::roleState())),
      c.tokens);
}

INSTANTIATE_TEST_SUITE_P(EmptyLine, DirectMarkdownRules,
                         ::testing::Values(MarkdownCase{"", 0, ""}, MarkdownCase{"", 1, ""}));

// A fence line is a marker whether or not a fence is open, so the closing line is not coloured as
// content. The backticks must come first after blanks or tabs: in "a ```" two of them form an
// empty code span and the third stays plain.
INSTANTIATE_TEST_SUITE_P(
    FenceLines, DirectMarkdownRules,
    ::testing::Values(MarkdownCase{"```js", 0, "bg codeBlock, [0,5) marker"},
                      MarkdownCase{"  ```", 0, "bg codeBlock, [0,5) marker"},
                      MarkdownCase{"\t```", 1, "bg codeBlock, [0,4) marker"},
                      // Two backticks are a code span, three tildes plain text.
                      MarkdownCase{"``", 0, "[0,2) string"},
                      MarkdownCase{"~~~", 0, "[0,3) punctuation"},
                      MarkdownCase{"a ```", 0,
                                   "[0,2) punctuation, [2,4) string, [4,5) punctuation"}));

// Fence content beats every later rule, so "# Title" is a string here and a heading outside.
INSTANTIATE_TEST_SUITE_P(InsideFence, DirectMarkdownRules,
                         ::testing::Values(MarkdownCase{"# Title", 1, "bg codeBlock, [0,7) string"},
                                           MarkdownCase{"  ", 1, "bg codeBlock, [0,2) string"},
                                           // Only the number 1 is inside.
                                           MarkdownCase{"# Title", 2, "[0,7) heading heading-lg"}));

// One to six "#" and then a space make a heading; a tab does not replace the space. Levels 1 and 2
// share heading-lg, levels 3 to 6 heading-md. The text may be empty, as in "# ", and leading
// blanks belong to the span.
INSTANTIATE_TEST_SUITE_P(
    Headings, DirectMarkdownRules,
    ::testing::Values(MarkdownCase{"# Title", 0, "[0,7) heading heading-lg"},
                      MarkdownCase{"## T", 0, "[0,4) heading heading-lg"},
                      MarkdownCase{"### T", 0, "[0,5) heading heading-md"},
                      MarkdownCase{"###### T", 0, "[0,8) heading heading-md"},
                      MarkdownCase{"   # T", 0, "[0,6) heading heading-lg"},
                      MarkdownCase{"# ", 0, "[0,2) heading heading-lg"},
                      MarkdownCase{"####### T", 0, "[0,9) punctuation"},
                      MarkdownCase{"#Title", 0, "[0,6) punctuation"},
                      MarkdownCase{"#", 0, "[0,1) punctuation"},
                      MarkdownCase{"#\tT", 0, "[0,3) punctuation"},
                      // A "#" line that is no heading is scanned inline.
                      MarkdownCase{"#*a*", 0, "[0,1) punctuation, [1,4) punctuation italic"}));

// Blanks count towards the three characters a rule needs, so "-  " with one dash and two blanks is
// a rule, while "- " is short enough to remain a list item. Rules are tried before the inline
// scan, otherwise "****" would be an empty bold span.
INSTANTIATE_TEST_SUITE_P(HorizontalRules, DirectMarkdownRules,
                         ::testing::Values(MarkdownCase{"---", 0, "[0,3) marker"},
                                           MarkdownCase{"***", 0, "[0,3) marker"},
                                           MarkdownCase{"___", 0, "[0,3) marker"},
                                           MarkdownCase{"- - -", 0, "[0,5) marker"},
                                           MarkdownCase{"-  ", 0, "[0,3) marker"},
                                           MarkdownCase{"****", 0, "[0,4) marker"},
                                           MarkdownCase{"--", 0, "[0,2) punctuation"},
                                           MarkdownCase{"+++", 0, "[0,3) punctuation"}));

INSTANTIATE_TEST_SUITE_P(Quotes, DirectMarkdownRules,
                         ::testing::Values(MarkdownCase{"> quote", 0, "[0,7) string italic"},
                                           MarkdownCase{">", 0, "[0,1) string italic"},
                                           MarkdownCase{"  > *x*", 0, "[0,7) string italic"}));

// The marker span takes in the indentation and the blank behind the bullet. The rest of the item
// is one plain span and is not scanned inline, so "**b**" stays punctuation. Numbered items have
// no rule of their own.
INSTANTIATE_TEST_SUITE_P(
    ListItems, DirectMarkdownRules,
    ::testing::Values(MarkdownCase{"- item", 0, "[0,2) marker, [2,6) punctuation"},
                      MarkdownCase{"  * item", 0, "[0,4) marker, [4,8) punctuation"},
                      MarkdownCase{"+ **b**", 0, "[0,2) marker, [2,7) punctuation"},
                      MarkdownCase{"- ", 0, "[0,2) marker"},
                      MarkdownCase{"-item", 0, "[0,5) punctuation"},
                      MarkdownCase{"1. item", 0, "[0,7) punctuation"}));

// A span ends at the first closer that fits, and an opener without one is plain text. In
// "`a`**b***c*" the code takes [0,3), the bold closes at 8 with the first two of the three stars,
// and the third star opens the italic span. The "x " before "****" keeps that line from being a
// horizontal rule.
INSTANTIATE_TEST_SUITE_P(
    InlineScan, DirectMarkdownRules,
    ::testing::Values(MarkdownCase{"a `code` b", 0,
                                   "[0,2) punctuation, [2,8) string, [8,10) punctuation"},
                      MarkdownCase{"**bold** text", 0, "[0,8) bold bold, [8,13) punctuation"},
                      MarkdownCase{"x ****", 0, "[0,2) punctuation, [2,6) bold bold"},
                      MarkdownCase{"**open", 0, "[0,6) punctuation"},
                      MarkdownCase{"*em*", 0, "[0,4) punctuation italic"},
                      MarkdownCase{"a * b", 0, "[0,5) punctuation"},
                      MarkdownCase{"*a**", 0, "[0,3) punctuation italic, [3,4) punctuation"},
                      MarkdownCase{"__x__", 0, "[0,5) punctuation"},
                      MarkdownCase{"[link](url)", 0, "[0,11) punctuation"},
                      MarkdownCase{"`open", 0, "[0,5) punctuation"},
                      MarkdownCase{"  ", 0, "[0,2) punctuation"},
                      MarkdownCase{"`a`**b***c*", 0,
                                   "[0,3) string, [3,8) bold bold, [8,11) punctuation italic"}));

TEST(DirectFenceLine, CountsBackticksAfterBlanksAndTabsOnly) {
  EXPECT_TRUE(isDirectFenceLine("```"));
  EXPECT_TRUE(isDirectFenceLine(" \t ```python"));
  EXPECT_FALSE(isDirectFenceLine("``"));
  EXPECT_FALSE(isDirectFenceLine("~~~"));
  EXPECT_FALSE(isDirectFenceLine("x```"));
  // A carriage return is neither a blank nor a tab, so it stops the search for backticks.
  EXPECT_FALSE(isDirectFenceLine("\r```"));
}

// Apart from the background token, the spans follow each other without gaps over the line.
TEST(DirectMarkdownProperty, SpansCoverEveryLine) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  const std::string alphabet = "`*#->+_ \tab1.";
  const DirectTokenizerState state = testing::roleState();
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    const int length = static_cast<int>(random() % 16);
    for (int i = 0; i < length; ++i)
      line += alphabet[random() % alphabet.size()];
    const int fence = static_cast<int>(random() % 2);
    std::int64_t next = 0;
    bool first = true;
    for (const LineToken& token : directTokenizeMarkdownLine(line, fence, state)) {
      // The background token describes the whole line and has no part in the coverage, so it must
      // not move next; it may stand only in first place.
      if (token.isLineBackground()) {
        ASSERT_TRUE(first) << "«" << line << "»";
      } else {
        ASSERT_EQ(token.startColumn, next) << "«" << line << "»";
        ASSERT_GT(token.endColumn, token.startColumn) << "«" << line << "»";
        next = token.endColumn;
      }
      first = false;
    }
    // Together with the checks in the loop this rules out gaps, overlaps, empty spans and a last
    // span that ends before or beyond the text. An empty line passes with next still at 0.
    ASSERT_EQ(next, static_cast<std::int64_t>(line.size())) << "«" << line << "»";
  }
}

}  // namespace
}  // namespace zanfo::editor

/*
 * Checks markdown colouring at two levels: a tokenizer that takes one line and a flag saying
 * whether it lies in a code fence, and the engine's table that supplies this flag for each line of
 * a buffer. Tokens are compared as text, "[start,end) colour style", where an empty string means
 * no tokens and columns -1 to -1 mark a line background. The last test runs a whole text through
 * both levels.
 */
#include <gtest/gtest.h>

#include <string>

#include "editor/core/tokenizer/markdown_line_tokenizer.h"
#include "tests/editor/core/tokenizer/tokenizer_test_support.h"

namespace zanfo::editor {
namespace {

using testing::describeTokens;
using testing::kindTheme;

std::string markdown(std::string_view line, bool insideFence = false) {
  return describeTokens(tokenizeMarkdownLine(line, kindTheme(), insideFence));
}

struct MarkdownCase {
  std::string line;
  std::string expected;
};

void expectAll(std::initializer_list<MarkdownCase> cases) {
  // The line is printed with a failure, and the remaining cases still run.
  for (const MarkdownCase& c : cases)
    EXPECT_EQ(markdown(c.line), c.expected) << c.line;
}

// One or two hashes give the large style, three to six the medium one, and seven are plain text. A
// space must follow the hashes; a tab or the line's end does not do. The token covers the whole
// line, indent included: three spaces and "## Indented" make 14 columns.
TEST(MarkdownLine, Headings) {
  expectAll({
      {"# Title", "[0,7) heading heading-lg"},
      {"## T", "[0,4) heading heading-lg"},
      {"### Sub", "[0,7) heading heading-md"},
      {"###### six", "[0,10) heading heading-md"},
      {"####### seven", ""},
      {"#Title", ""},
      {"#", ""},
      {"#\tx", ""},
      {"# ", "[0,2) heading heading-lg"},
      {"   ## Indented", "[0,14) heading heading-lg"},
  });
}

// A break needs three or more equal marks and nothing else but spaces, and it is tried before list
// markers: "* * *" is a break, while the x in "- - x" leaves just its first dash as a marker. A
// quote takes the whole line, so "*x*" in it gets no token. After a list marker the rest is still
// searched for spans: "**b**" starts at column 9.
TEST(MarkdownLine, BreaksQuotesAndListMarkers) {
  expectAll({
      {"---", "[0,3) punctuation"},
      {"___", "[0,3) punctuation"},
      {"****", "[0,4) punctuation"},
      {"* * *", "[0,5) punctuation"},
      {"--", ""},
      {"-- ", ""},
      {"- - x", "[0,1) punctuation"},
      {"-*-", ""},
      {"> quote *x*", "[0,11) comment italic"},
      {"  > nested", "[0,10) comment italic"},
      {"  - item **b**", "[2,3) punctuation, [9,14) foreground bold"},
      {"- ", "[0,1) punctuation"},
      {"-", ""},
      {"+ x", "[0,1) punctuation"},
      {"12. step", "[0,3) punctuation"},
      {"1. **b**", "[0,2) punctuation, [3,8) foreground bold"},
      {"1) x", ""},
      {"10.x", ""},
      {"1.", ""},
  });
}

// Spans close at the first fitting mark: "**a***" is bold over [0,5) and its last star stays
// plain. A single underscore within a word opens nothing, though a star or a double underscore
// does. Code hides the marks inside it. Columns count bytes, not characters: the accented letter
// takes two, so the span after "caf\xC3\xA9 " starts at 6.
TEST(MarkdownLine, InlineSpans) {
  expectAll({
      {"*italic* and **bold**", "[0,8) foreground italic, [13,21) foreground bold"},
      {"*a**b*", "[0,3) foreground italic, [3,6) foreground italic"},
      {"**a***", "[0,5) foreground bold"},
      {"**open", ""},
      {"snake_case_name", ""},
      {"_a_", "[0,3) foreground italic"},
      {"x *a* _b_", "[2,5) foreground italic, [6,9) foreground italic"},
      {"a__b__c", "[1,6) foreground bold"},
      {"a*b*", "[1,4) foreground italic"},
      {"`a` `b`", "[0,3) string, [4,7) string"},
      {"`open", ""},
      {"`*x*`", "[0,5) string"},
      {"[t](u)", "[0,3) link, [3,6) comment"},
      {"![a](b)", "[0,4) link, [4,7) comment"},
      {"[t] (u)", ""},
      {"[a](b", ""},
      {"* [x](y)", "[0,1) punctuation, [2,5) link, [5,8) comment"},
      {"see [a](b) and ![c](d)", "[4,7) link, [7,10) comment, [15,19) link, [19,22) comment"},
      {"caf\xC3\xA9 *\xC3\xA9*", "[6,10) foreground italic"},
  });
}

TEST(MarkdownLine, FencesAndCodeBlocks) {
  EXPECT_EQ(markdown("```"), "[-1,-1) #282830, [0,3) meta");
  EXPECT_EQ(markdown("  ```js"), "[-1,-1) #282830, [0,7) meta");
  EXPECT_EQ(markdown("~~~"), "");
  EXPECT_EQ(markdown("```", true), "[-1,-1) #282830, [0,3) meta");
  // Inside a fence the line is one string token whatever it contains, so "# not a heading" is not
  // parsed. The background token comes first.
  EXPECT_EQ(markdown("code", true), "[-1,-1) #282830, [0,4) string");
  EXPECT_EQ(markdown("# not a heading", true), "[-1,-1) #282830, [0,15) string");
  EXPECT_EQ(markdown("", true), "[-1,-1) #282830, [0,0) string");
  EXPECT_EQ(markdown(""), "");
  // The background follows the theme, so a light theme keeps its code blocks light.
  EditorTheme other = kindTheme();
  other.codeBlockBackground = "#f0f0f0";
  EXPECT_EQ(tokenizeMarkdownLine("```", other, false).front().color, "#f0f0f0");
  EXPECT_EQ(tokenizeMarkdownLine("x", other, true).front().color, "#f0f0f0");
  EXPECT_TRUE(tokenizeMarkdownLine("```", other, false).front().isLineBackground());
}

std::string fenceCodes(std::string_view text) {
  testing::ParsedText parsed("markdown", text);
  std::string codes;
  // The table holds the values 0 and 1 as raw chars; adding '0' makes them readable digits.
  for (const char c : parsed.engine.mdFenceCache())
    codes += static_cast<char>('0' + c);
  return codes;
}

// A code is the state before its line, so an opening fence line shows 0 and the closing one 1. The
// length of the backtick run is not compared: four are closed by three in the third case. In the
// last, the tab-indented "```x" closes the fence, while two backticks or tildes toggle nothing.
TEST(MarkdownFences, EachFenceLineTogglesTheState) {
  EXPECT_EQ(fenceCodes("a\n```\nb\n```\nc"), "00110");
  EXPECT_EQ(fenceCodes("```\na"), "01");
  EXPECT_EQ(fenceCodes("````js\nx\n```\ny"), "0110");
  EXPECT_EQ(fenceCodes("  ```\n\t```x\n``\n~~~\n```"), "01000");
}

TEST(MarkdownFences, TheTableIsKeyedByTheLineCount) {
  TextBuffer buffer("a\nb\nc");
  KeywordSyntaxEngine engine;
  engine.setLanguage("markdown");
  engine.parse(buffer);
  // Replaces the "b" at offset 2 with a fence. The text still has three lines, so the old table is
  // kept and a query answers from it until parse runs.
  buffer.remove(2, 1);
  buffer.insert(2, "```");
  EXPECT_FALSE(engine.isInsideMarkdownFence(buffer, 2));
  engine.parse(buffer);
  EXPECT_TRUE(engine.isInsideMarkdownFence(buffer, 2));

  TextBuffer grown("a\nb\nc");
  KeywordSyntaxEngine other;
  other.setLanguage("markdown");
  other.parse(grown);
  // Now the count goes from three to four, so the query itself notices and rebuilds the table
  // without a parse.
  grown.insert(0, "```\n");
  EXPECT_TRUE(other.isInsideMarkdownFence(grown, 2));
  EXPECT_EQ(other.mdFenceLineCount(), 4);
}

TEST(MarkdownFences, LinesOutsideTheTable) {
  testing::ParsedText parsed("markdown", "```\nx");
  EXPECT_FALSE(parsed.engine.isInsideMarkdownFence(parsed.buffer, 2));
  EXPECT_FALSE(parsed.engine.isInsideMarkdownFence(parsed.buffer, -1));
  // The direct form gets no buffer, so it reads the table as it stands and cannot build one; with
  // no table, each line asked for below is outside a fence.
  EXPECT_TRUE(isInsideMarkdownFenceDirect(parsed.engine, 1));
  EXPECT_FALSE(isInsideMarkdownFenceDirect(parsed.engine, 2));

  KeywordSyntaxEngine neverBuilt;
  neverBuilt.setLanguage("markdown");
  for (std::int64_t line = -1; line < 3; ++line)
    EXPECT_FALSE(isInsideMarkdownFenceDirect(neverBuilt, line));
}

TEST(MarkdownEngine, LinesGoWholeToTheMarkdownTokenizer) {
  testing::ParsedText parsed("markdown", "# T\n```\n// x\n\n```\n*a*");
  // Entry 3 is the empty line inside the fence: the engine answers it with no tokens, although the
  // tokenizer alone would give a background and [0,0).
  const char* expected[] = {
      "[0,3) heading heading-lg",      "[-1,-1) #282830, [0,3) meta",
      "[-1,-1) #282830, [0,4) string", "",
      "[-1,-1) #282830, [0,3) meta",   "[0,3) foreground italic",
  };
  for (std::int64_t line = 0; line < 6; ++line) {
    EXPECT_EQ(parsed.line(line), expected[line]) << line;
    EXPECT_EQ(getLineTokensDirect(parsed.engine, parsed.buffer, line, kindTheme()),
              parsed.engine.getLineTokens(parsed.buffer, line, kindTheme()));
  }
  EXPECT_EQ(describeTokens(tokenizeMarkdownLineDirect("*a*", kindTheme(), false)),
            "[0,3) foreground italic");
}

}  // namespace
}  // namespace zanfo::editor

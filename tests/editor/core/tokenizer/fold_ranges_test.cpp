/*
 * Checks which line ranges can be folded and which bracket pairs with the one at an offset.
 * Folding goes by the last character of a line and the indentation below it, not by the language.
 * Fixed cases show the rules, then random texts compare findFoldRanges and both startsFoldRange
 * calls with a plain scan kept here as the reference. The engine is never asked to parse, so its
 * answers must come from the buffer it is handed.
 */
#include "editor/core/tokenizer/fold_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/core/tokenizer/character_sets.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using Ranges = std::vector<FoldRange>;

Ranges foldsOf(std::string_view text, std::string_view languageId = "json") {
  TextBuffer buffer(text);
  KeywordSyntaxEngine engine;
  engine.setLanguage(languageId);
  return engine.getFoldRanges(buffer);
}

TEST(FoldRanges, BlocksEndBeforeTheLineThatLeavesThem) {
  struct Case {
    std::string text;
    Ranges expected;
  };
  // Blank lines count as inside when a later line settles the block: "a {\n\nb" gives {0, 1}
  // though nothing is indented. At the end of the text they do not, so "a {\n\n\n" gives nothing.
  // A space after the "{" is enough to stop a line from opening a block.
  const Case cases[] = {
      {"a {\n  b\n}", {{0, 1}}},
      {"a:\n  b\n\n  c", {{0, 3}}},
      {"a:\n  b\n\n  c\nd", {{0, 3}}},
      {"a:\n  b\n", {{0, 1}}},
      {"a {\nb", {}},
      {"a {\n\nb", {{0, 1}}},
      {"a {\n\n\n", {}},
      {"a { \n  b", {}},
      {"# note:\n  x\n  y", {{0, 2}}},
      {"a {\n  b {\n    c\n  }\n}", {{0, 3}, {1, 2}}},
      {"", {}},
      {"f(\n\tx,\n\ty\n)", {{0, 2}}},
      {"  a:\nb:\n  c", {{1, 2}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(foldsOf(c.text), c.expected) << c.text;
}

TEST(FoldRanges, NestedJsonGivesOneRangePerOpeningLine) {
  const std::string json =
      "{\n"
      "  \"name\": \"x\",\n"
      "  \"tags\": [\n"
      "    \"a\",\n"
      "    \"b\"\n"
      "  ],\n"
      "  \"address\": {\n"
      "    \"city\": {\n"
      "      \"zip\": 1\n"
      "    }\n"
      "  }\n"
      "}\n";
  EXPECT_EQ(foldsOf(json), (Ranges{{0, 10}, {6, 9}, {7, 8}}));
  // "[" opens no block, so the tags list folds only as part of the whole document.
}

TEST(FoldRanges, TheLanguageDoesNotMatter) {
  const std::string code = "def f(x):\n    if x:\n        return 1\n    return 2\n";
  for (const char* language : {"python", "rust", "markdown", "", "nonsense"})
    EXPECT_EQ(foldsOf(code, language), (Ranges{{0, 3}, {1, 2}})) << language;
}

// The scan as it reads line by line: every start line scans its block anew.
Ranges foldsByScanning(const TextBuffer& buffer) {
  Ranges ranges;
  const std::int64_t n = buffer.getLineCount();
  for (std::int64_t i = 0; i < n; ++i) {
    const std::string line = buffer.getLine(i);
    const std::string_view trimmed = trimLeadingWhitespace(line);
    if (trimmed.empty()) continue;
    const char last = trimmed.back();
    if (last != '{' && last != ':' && last != '(') continue;
    const std::int64_t base = leadingWhitespaceLength(line);
    // An end equal to the start means that no block has been found yet.
    std::int64_t end = i;
    for (std::int64_t j = i + 1; j < n; ++j) {
      const std::string next = buffer.getLine(j);
      // A blank line neither extends nor ends the block, as its indentation says nothing.
      if (trimLeadingWhitespace(next).empty()) continue;
      if (leadingWhitespaceLength(next) > base) {
        end = j;
      } else {
        // Stepping back one line from the line that leaves the block takes in blank lines just
        // before it. If that is the line right after the start, the end is i again and no range is
        // added.
        end = j - 1;
        break;
      }
    }
    if (end > i) ranges.push_back({i, end});
  }
  return ranges;
}

// On random texts the ranges are the line-by-line scan's, and whether a line starts a block,
// told from the line, the one after it and the end of the buffer, is the whole scan's answer.
TEST(FoldRanges, AgreeWithTheLineByLineScanOnRandomTexts) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  KeywordSyntaxEngine engine;
  for (int round = 0; round < 1000; ++round) {
    std::string text;
    for (int line = pick(0, 40); line > 0; --line) {
      text += std::string(static_cast<std::size_t>(pick(0, 6)), pick(0, 3) == 0 ? '\t' : ' ');
      static const char* bodies[] = {"", "", "x", "a {", "b:", "f(", "}", " ", "x {  "};
      // The bound 8 is the last index of bodies and must change with the list.
      text += bodies[pick(0, 8)];
      // Now and then a line runs on into the next, or the text ends without a line break.
      if (pick(0, 5) > 0) text += "\n";
    }
    const TextBuffer buffer(text);
    const Ranges all = findFoldRanges(buffer);
    ASSERT_EQ(all, foldsByScanning(buffer)) << text;
    // Runs from one line before the buffer to one past its end, where no range starts and the
    // answer must be false.
    for (std::int64_t line = -1; line <= buffer.getLineCount(); ++line) {
      const bool starts = std::any_of(all.begin(), all.end(),
                                      [line](const FoldRange& r) { return r.startLine == line; });
      ASSERT_EQ(startsFoldRange(buffer, line), starts) << "line " << line << " of\n" << text;
      ASSERT_EQ(engine.startsFoldRange(buffer, line), starts) << "line " << line;
    }
  }
}

std::optional<std::int64_t> partnerOf(std::string_view text, std::int64_t offset) {
  TextBuffer buffer(text);
  KeywordSyntaxEngine engine;
  return engine.findMatchingBracket(buffer, offset);
}

// Only brackets of the same kind are counted, with nesting: from offset 1 of "a(b(c)d)" the inner
// pair cancels out and the partner is at 7. Other kinds are skipped, so "([)]" pairs 0 with 2, and
// a bracket inside a string counts like any other. Without a partner, off a bracket or outside the
// text, the result is empty.
TEST(FindMatchingBracket, PairsBracketsOfOneKind) {
  struct Case {
    std::string text;
    std::int64_t offset;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {"a(b(c)d)", 1, 7},
      {"a(b(c)d)", 7, 1},
      {"a(b(c)d)", 3, 5},
      {"(]", 0, std::nullopt},
      {"([)]", 0, 2},
      {"\"(\" )", 1, 4},
      {"{\n}", 0, 2},
      {"{\n}", 2, 0},
      {"[\n  [1, 2],\n  {\"a\": [3]}\n]", 0, 25},
      {"[\n  [1, 2],\n  {\"a\": [3]}\n]", 25, 0},
      {"x(y", 1, std::nullopt},
      {"x)y", 1, std::nullopt},
      {"abc", 1, std::nullopt},
      {"()", -1, std::nullopt},
      {"()", 2, std::nullopt},
      {"", 0, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(partnerOf(c.text, c.offset), c.expected) << c.text << " at " << c.offset;
}

}  // namespace
}  // namespace zanfo::editor

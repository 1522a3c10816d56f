/*
 * Checks rules that the keyword engine's answers keep in more than one language: lines with
 * nothing to colour, the tables parse builds for the current mode, where a block comment ends, and
 * how tokens cover a line. Fixed texts come first; the last test feeds random lines to every
 * supported language and to two ids that have none. ParsedText sets the language and parses at
 * once, so tests that watch a table being built, or left unbuilt, set up the engine by hand.
 */
#include "editor/core/tokenizer/keyword_syntax_engine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/editor/core/tokenizer/tokenizer_test_support.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using testing::kindTheme;
using testing::ParsedText;

TEST(KeywordSyntaxEngine, LinesOutsideTheBufferAndEmptyLinesHaveNoTokens) {
  for (const char* language : {"typescript", "markdown", "python"}) {
    ParsedText parsed(language, "x\n\ny");
    for (const std::int64_t line : {-1, 1, 3, 100}) {
      EXPECT_TRUE(parsed.engine.getLineTokens(parsed.buffer, line, kindTheme()).empty())
          << language << " " << line;
      EXPECT_TRUE(getLineTokensDirect(parsed.engine, parsed.buffer, line, kindTheme()).empty());
    }
  }
  // An empty line asks nothing of the fence table, so it is not built.
  TextBuffer buffer("\n```");
  // Not a ParsedText, whose parse would already have built the fence table.
  KeywordSyntaxEngine engine;
  engine.setLanguage("markdown");
  EXPECT_TRUE(engine.getLineTokens(buffer, 0, kindTheme()).empty());
  EXPECT_TRUE(engine.mdFenceCache().empty());
}

TEST(KeywordSyntaxEngine, ParseAnswersTrueAndBuildsTheTablesOfItsMode) {
  TextBuffer buffer("/*\n```\nx");
  KeywordSyntaxEngine engine;
  EXPECT_TRUE(engine.parse(buffer));
  // Each entry is the depth at which a line begins, so the line that opens the comment holds 0 and
  // the two below it hold 1.
  EXPECT_EQ(engine.blockDepthCache(), (std::vector<BlockDepth>{0, 1, 1}));
  EXPECT_EQ(engine.blockDepthLineCount(), 3);
  EXPECT_TRUE(engine.mdFenceCache().empty());
  engine.setLanguage("markdown");
  buffer.insert(0, "```");
  EXPECT_TRUE(engine.parse(buffer));
  // The length is passed because the literal holds NUL bytes; without it the string would end at
  // the first one and be empty.
  EXPECT_EQ(engine.mdFenceCache(), std::string("\0\1\0", 3));
  EXPECT_EQ(engine.mdFenceLineCount(), 3);
}

// One comment never colours the rest of the file: what closes it on its own line closes it
// for the lines below too.
TEST(KeywordSyntaxEngine, ACommentEndsWhereItsLineShowsItEnding) {
  struct Case {
    std::string language;
    std::string text;
  };
  const Case cases[] = {
      {"typescript", "/* don't panic */\nconst x = 1;"},
      {"java", "/* see http://example.com */\nint x = 1;"},
      {"c", "/* \"quoted */\nint x = 1;"},
      {"shell", "# clean build/*\nexport x=1"},
      {"sql", "-- drop /* later\nselect x"},
  };
  for (const Case& c : cases) {
    ParsedText parsed(c.language, c.text);
    EXPECT_FALSE(parsed.engine.isInsideBlockComment(parsed.buffer, 1)) << c.text;
    const auto tokens = parsed.engine.getLineTokens(parsed.buffer, 1, kindTheme());
    ASSERT_FALSE(tokens.empty());
    EXPECT_NE(testing::kindOf(tokens.front().color), "comment") << c.text;
  }
}

std::string randomLine(std::mt19937& random) {
  // Holds openers without closers and broken UTF-8: "\xE2\x82" lacks its third byte and "\x80" is
  // a continuation byte with no lead.
  static const std::vector<std::string> pieces = {
      "/*",  "*/", "//", "#",      "--", "'",  "\"",  "`",        "\\",       "x",    "Foo", "if",
      "(",   ")",  "{",  "}",      " ",  "\t", "0x",  "1e5",      ".5",       "=",    "<",   "::",
      "```", "**", "_",  "[a](b)", "> ", "- ", "1. ", "\xC3\xA9", "\xE2\x82", "\x80", "$"};
  std::string line;
  const int count = std::uniform_int_distribution<int>(0, 14)(random);
  for (int i = 0; i < count; ++i)
    line += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
  return line;
}

TEST(KeywordSyntaxEngine, TokensCoverEveryLineWithoutGaps) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  KeywordSyntaxEngine probe;
  std::vector<std::string> languages = probe.getSupportedLanguages();
  // These two ids are not supported, so they run the fallback with an empty keyword list.
  languages.push_back("");
  languages.push_back("plaintext");
  for (const std::string& language : languages) {
    for (int round = 0; round < 40; ++round) {
      std::string text;
      // Twelve lines make one text, so a comment or fence opened on one line can reach the lines
      // below it.
      for (int line = 0; line < 12; ++line)
        text += randomLine(random) + "\n";
      ParsedText parsed(language, text);
      for (std::int64_t line = 0; line < parsed.buffer.getLineCount(); ++line) {
        const std::string_view lineText = parsed.buffer.getLineView(line);
        const auto tokens = parsed.engine.getLineTokens(parsed.buffer, line, kindTheme());
        ASSERT_EQ(getLineTokensDirect(parsed.engine, parsed.buffer, line, kindTheme()), tokens);
        const auto length = static_cast<std::int64_t>(lineText.size());
        if (language != "markdown") {
          ASSERT_EQ(testing::coverageProblem(tokens, length), "")
              << language << " |" << lineText << "|";
          continue;
        }
        // Markdown spans leave gaps but stay in order, inside the line and apart.
        std::int64_t next = 0;
        for (const LineToken& token : tokens) {
          // A background token has columns -1 to -1 and would fail the order check.
          if (token.isLineBackground()) continue;
          ASSERT_GE(token.startColumn, next) << "|" << lineText << "|";
          ASSERT_LE(token.endColumn, length) << "|" << lineText << "|";
          // The end is exclusive, so the next token may start on this very column, as a link's
          // "(u)" does after its "[t]".
          next = token.endColumn;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zanfo::editor

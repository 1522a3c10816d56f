#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/core/tokenizer/code_line_tokenizer.h"
#include "tests/editor/core/tokenizer/tokenizer_test_support.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using testing::ParsedText;

std::vector<BlockDepth> depthsOf(std::string_view languageId, std::string_view text) {
  ParsedText parsed(languageId, text);
  return parsed.engine.blockDepthCache();
}

struct DepthCase {
  std::string text;
  std::vector<BlockDepth> expected;
};

void expectDepths(std::string_view languageId, const DepthCase& c) {
  SCOPED_TRACE(std::string(languageId) + " |" + c.text + "|");
  EXPECT_EQ(depthsOf(languageId, c.text), c.expected);
}

TEST(BlockDepthCache, CountsOpenersAndClosersLineByLine) {
  const DepthCase cases[] = {
      {"a /* b\nc", {0, 1}},
      {"/* x */\ny", {0, 0}},
      {"/*/\nx", {0, 1}},
      {"/**/\nx", {0, 0}},
      {"/* /* */\nx", {0, 1}},
      {"/* /* */ */\nx", {0, 0}},
      {"/* /*\nx\ny */ */\nz", {0, 2, 2, 0}},
      {"/*\n\n\nx", {0, 1, 1, 1}},
      {"x */* y\nz", {0, 0}},
      {"*/\n/*\nx", {0, 0, 1}},
      {"x /\n* y\nz", {0, 0, 0}},
      {"\xC3\xA9 /* \xC3\xBC\nx", {0, 1}},
  };
  for (const DepthCase& c : cases)
    expectDepths("typescript", c);
}

TEST(BlockDepthCache, StringsAndLineCommentsHideDelimitersOnlyOutsideComments) {
  const DepthCase cases[] = {
      {"// /* x\ny", {0, 0}},
      {"\"/*\"\nx", {0, 0}},
      {"'/*'\nx", {0, 0}},
      {"`/*`\nx", {0, 0}},
      {"\"a\\\" /*\"\nx", {0, 0}},
      {"`\\`/*\nx", {0, 1}},
      {"'abc /* x\nd", {0, 0}},
      {"`a\nb` /* x\nc", {0, 0, 0}},
      // Inside a comment, quotes and "//" are comment text: the closer still closes.
      {"/* a // b */\nx", {0, 0}},
      {"/* don't */\nx", {0, 0}},
      // The quote after the closer is code again and opens a string that hides the opener.
      {"/*\n\"*/\" /*\nx", {0, 1, 0}},
      {"/* `\n*/ x\ny", {0, 1, 0}},
  };
  for (const DepthCase& c : cases)
    expectDepths("typescript", c);
}

TEST(BlockDepthCache, FollowsTheLanguagesLineComment) {
  // A "#" or "--" comment hides an opener as "//" does, so a comment never opens another.
  expectDepths("shell", {"# /*\nx", {0, 0}});
  expectDepths("shell", {"ls /*\nx", {0, 1}});
  expectDepths("sql", {"-- /*\nx", {0, 0}});
  expectDepths("python", {"# /*\nx", {}});
  // Without a line comment "//" is two operators and the opener after it counts.
  expectDepths("json", {"// /*\nx", {0, 1}});
  expectDepths("", {"// /*\nx", {0, 0}});
  expectDepths("unknown-id", {"// /*\nx", {0, 0}});
}

TEST(BlockDepthCache, HoldsDeepNestingExactly) {
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "/*";
  EXPECT_EQ(depthsOf("c", text + "\nx"), (std::vector<BlockDepth>{0, 300}));
}

TEST(IsInsideBlockComment, AnswersFromTheTableWhileItFitsTheLineCount) {
  ParsedText parsed("typescript", "a\nb\nc");
  EXPECT_FALSE(parsed.engine.isInsideBlockComment(parsed.buffer, 1));
  // The same line count: the table built before the edit still answers.
  parsed.buffer.insert(0, "/* ");
  EXPECT_FALSE(parsed.engine.isInsideBlockComment(parsed.buffer, 1));
  parsed.engine.parse(parsed.buffer);
  EXPECT_TRUE(parsed.engine.isInsideBlockComment(parsed.buffer, 1));
  // Another line count: the lines above are scanned.
  parsed.buffer.insert(parsed.buffer.getLength(), "\nd */\ne");
  EXPECT_TRUE(parsed.engine.isInsideBlockComment(parsed.buffer, 3));
  EXPECT_FALSE(parsed.engine.isInsideBlockComment(parsed.buffer, 4));
}

TEST(IsInsideBlockComment, LinesOutsideTheBuffer) {
  ParsedText open("typescript", "a\n/* b");
  EXPECT_FALSE(open.engine.isInsideBlockComment(open.buffer, -1));
  EXPECT_FALSE(open.engine.isInsideBlockComment(open.buffer, 0));
  EXPECT_TRUE(open.engine.isInsideBlockComment(open.buffer, 2));
  EXPECT_TRUE(open.engine.isInsideBlockComment(open.buffer, 50));
  ParsedText closed("typescript", "a\n/* b */");
  EXPECT_FALSE(closed.engine.isInsideBlockComment(closed.buffer, 2));
}

TEST(IsInsideBlockComment, PythonKeepsATableBuiltUnderAnotherLanguage) {
  TextBuffer buffer("/*\nx");
  KeywordSyntaxEngine engine;
  engine.setLanguage("python");
  EXPECT_TRUE(engine.parse(buffer));
  EXPECT_TRUE(engine.blockDepthCache().empty());
  // Without a table the lines above are scanned.
  EXPECT_TRUE(engine.isInsideBlockComment(buffer, 1));

  engine.setLanguage("typescript");
  engine.parse(buffer);
  engine.setLanguage("python");
  buffer.remove(0, 2);
  engine.parse(buffer);
  EXPECT_EQ(engine.blockDepthCache(), (std::vector<BlockDepth>{0, 1}));
  EXPECT_TRUE(engine.isInsideBlockComment(buffer, 1));
}

TEST(IsInsideBlockComment, SwitchingLanguageKeepsTheTablesUntilTheNextParse) {
  ParsedText parsed("markdown", "/*\n```\nx");
  EXPECT_EQ(parsed.engine.blockDepthCache(), (std::vector<BlockDepth>{0, 1, 1}));
  EXPECT_EQ(parsed.engine.mdFenceCache(), std::string("\0\0\1", 3));
  parsed.engine.setLanguage("rust");
  EXPECT_EQ(parsed.engine.blockDepthCache(), (std::vector<BlockDepth>{0, 1, 1}));
  EXPECT_EQ(parsed.engine.mdFenceCache(), std::string("\0\0\1", 3));
}

// Random texts made of the delimiters and a few plain bytes.
class BlockCommentProperty : public ::testing::Test {
 protected:
  BlockCommentProperty() : seed(testsupport::randomSeedForRun()), random(seed) {}

  std::string randomText() {
    static const std::vector<std::string> pieces = {"/*", "*/", "/",  "*",  "//", "'",
                                                    "\"", "`",  "\\", "#",  "--", "-",
                                                    "a",  " ",  "\n", "\n", "=",  "\xC3\xA9"};
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < count; ++i)
      text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    return text;
  }

  unsigned seed;
  std::mt19937 random;
};

TEST_F(BlockCommentProperty, ScanningAgreesWithTheTable) {
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  for (const char* language : {"typescript", "shell", "sql", "json"}) {
    for (int round = 0; round < 300; ++round) {
      ParsedText parsed(language, randomText());
      const auto& table = parsed.engine.blockDepthCache();
      const std::string lineComment = parsed.engine.lineComment();
      for (std::int64_t line = 0; line < parsed.buffer.getLineCount(); ++line) {
        ASSERT_EQ(scanBlockCommentState(parsed.buffer, line, lineComment),
                  table[static_cast<std::size_t>(line)])
            << language << " line " << line << " of |" << parsed.buffer.getText() << "|";
      }
    }
  }
}

// The colours of every line agree with the depth handed to the next line, and cover the line.
TEST_F(BlockCommentProperty, LineColoursAgreeWithTheDepthOfTheNextLine) {
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  for (const char* language : {"typescript", "rust", "shell", "sql", "json", "css", "", "x"}) {
    for (int round = 0; round < 300; ++round) {
      ParsedText parsed(language, randomText());
      const KeywordSyntaxEngine& engine = parsed.engine;
      const CodeLineSyntax syntax{engine.languageId(), *engine.keywords(), engine.lineComment()};
      const auto& table = engine.blockDepthCache();
      for (std::int64_t line = 0; line < parsed.buffer.getLineCount(); ++line) {
        const std::string_view text = parsed.buffer.getLineView(line);
        const CodeLineTokens colours = tokenizeCodeLine(
            text, syntax, table[static_cast<std::size_t>(line)], testing::kindTheme());
        const BlockDepth next =
            scanBlockCommentState(parsed.buffer, line + 1, engine.lineComment());
        ASSERT_EQ(colours.endDepth, next)
            << language << " line " << line << " of |" << parsed.buffer.getText() << "|";
        ASSERT_EQ(testing::coverageProblem(colours.tokens, static_cast<std::int64_t>(text.size())),
                  "")
            << language << " |" << text << "|";
      }
    }
  }
}

// The depth at every line start from reading each line in turn, the plain way.
std::vector<BlockDepth> depthsLineByLine(const TextBuffer& buffer, std::string_view lineComment) {
  const BlockCommentScanner scanner(lineComment);
  std::vector<BlockDepth> depths{0};
  for (std::int64_t line = 0; line + 1 < buffer.getLineCount(); ++line)
    depths.push_back(scanner.scanLine(buffer.getLineView(line), depths.back()));
  return depths;
}

// The table that parse brings up to date after random edits is the table a whole rescan of the
// buffer gives: edits of every kind (single and several at once, restored snapshots), one or
// many between two parses (more than the buffer's journal remembers too), and a change of
// language between them; in short texts and in long ones with few delimiters, where the walk
// steps over stretches of lines.
TEST_F(BlockCommentProperty, ParseAfterEditsAgreesWithAWholeRescan) {
  SCOPED_TRACE("ZANFO_TEST_SEED=" + std::to_string(seed));
  auto below = [this](std::int64_t bound) {
    return std::uniform_int_distribution<std::int64_t>(0, bound)(random);
  };
  const char* languages[] = {"typescript", "shell", "json", "python"};
  for (int round = 0; round < 25; ++round) {
    std::string start;
    for (int piece = 0; piece < 4; ++piece) {
      start += randomText() + "\n";
      for (int plain = round % 5 == 0 ? 500 : 0; plain > 0; --plain)
        start += "\"k\": 1,\n";
    }
    TextBuffer buffer(start);
    KeywordSyntaxEngine engine;
    engine.setLanguage(languages[below(3)]);
    engine.parse(buffer);
    BufferSnapshot snapshot = buffer.snapshot();
    const int steps = round % 5 == 0 ? 30 : 100;
    for (int step = 0; step < steps; ++step) {
      const int edits = below(10) == 0 ? 70 : static_cast<int>(below(3)) + 1;
      for (int e = 0; e < edits; ++e) {
        const std::int64_t at = below(buffer.getLength());
        switch (below(5)) {
          case 0:
            buffer.remove(at, below(12));
            break;
          case 1: {
            const std::int64_t later = at + below(buffer.getLength() - at);
            buffer.applyEdits({{at, below(3), randomText().substr(0, 8)}, {later, 0, "/*\n"}});
            break;
          }
          case 2:
            buffer.restoreSnapshot(snapshot);
            snapshot = buffer.snapshot();
            break;
          default:
            buffer.insert(at, randomText().substr(0, static_cast<std::size_t>(below(8))));
        }
      }
      if (below(20) == 0) engine.setLanguage(languages[below(3)]);
      engine.parse(buffer);
      if (engine.languageId() == "python") continue;
      ASSERT_EQ(engine.blockDepthCache(), depthsLineByLine(buffer, engine.lineComment()))
          << engine.languageId() << " after step " << step << " of |" << buffer.getText() << "|";
      ASSERT_EQ(engine.blockDepthLineCount(), buffer.getLineCount());
    }
  }
}

}  // namespace
}  // namespace zanfo::editor

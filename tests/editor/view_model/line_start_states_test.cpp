#include "editor/view_model/line_start_states.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/editor/support/direct_token_text.h"
#include "tests/editor/support/random_seed.h"

namespace zanfo::editor {
namespace {

// The state at the start of every line 0..count, from a cache.
std::string statesOf(const TextBuffer& buffer, const DirectTokenizerState& state) {
  LineStartStateCache cache;
  std::string states;
  for (std::int64_t line = 0; line <= buffer.getLineCount(); ++line)
    states += static_cast<char>('0' + cache.stateAt(buffer, line, state));
  return states;
}

struct CommentCase {
  const char* name;
  const char* text;
  // The state at the start of each line, and after the last one.
  const char* states;
};

TEST(BlockCommentStates, FollowTheLinesAsTheTokenizerReadsThem) {
  const std::vector<CommentCase> cases = {
      {"opener alone", "/*\na\nb", "0111"},
      {"closer on a later line", "/*\na */\nb\nc", "01000"},
      // Comments do not nest: the first closer ends the comment.
      {"two openers one closer", "/* /*\n*/\nx", "0100"},
      {"two openers on one line then a closer", "/* /* */\nx", "000"},
      {"closer without a comment", "*/\nx", "000"},
      {"opener in a double-quoted string", "\"/*\"\nx", "000"},
      {"opener in a single-quoted string", "'/*'\nx", "000"},
      {"opener in a backtick string", "`/*`\nx", "000"},
      {"opener behind a line comment", "// /*\nx", "000"},
      {"slash and two stars", "/**\nx", "011"},
      {"slash star slash", "/*/\nx", "011"},
      // A quote inside a comment is comment text: it hides no closer.
      {"apostrophe before the closer", "/* it's */\nx", "000"},
      {"apostrophe in a comment line", "/* a\nit's */\nx", "0100"},
      {"double slash in a comment", "/* a // b */\nx", "000"},
      // Inside a double-quoted string an escaped quote keeps the string open; in a backtick
      // string a backslash escapes nothing.
      {"escaped double quote", "\"a\\\" /*\"\nx", "000"},
      {"backslash in backticks", "`a\\` /*\nx", "011"},
      {"empty lines pass the state on", "/*\n\n\n*/", "01110"},
      {"operator run swallows the opener", "a =/* b\nx", "000"},
  };
  const DirectTokenizerState state = testing::roleState("typescript");
  for (const CommentCase& c : cases) {
    const TextBuffer buffer(c.text);
    EXPECT_EQ(statesOf(buffer, state), c.states) << c.name;
  }
}

TEST(BlockCommentStates, FollowTheLanguage) {
  const TextBuffer buffer("/*\nx\n-- /*\ny");
  // Python has no block comments.
  EXPECT_EQ(statesOf(buffer, testing::roleState("python")), "00000");
  // SQL's line comment hides the opener of line 2; JavaScript reads "--" as an operator.
  EXPECT_EQ(statesOf(buffer, testing::roleState("sql")), "01111");
  EXPECT_EQ(statesOf(TextBuffer("x\n-- /*\ny"), testing::roleState("sql")), "0000");
  EXPECT_EQ(statesOf(TextBuffer("x\n-- /*\ny"), testing::roleState("javascript")), "0011");
}

TEST(BlockCommentStates, FenceRuleFlipsAtEveryFenceLine) {
  DirectTokenizerState state = testing::roleState();
  state.directMarkdownEnabled = 1;
  EXPECT_EQ(statesOf(TextBuffer("a\n```js\n/*\n  ```\nb\n```"), state), "0011001");
}

TEST(DirectBlockCommentStateAt, ReadsTheLinesAboveWithTheCurrentLanguage) {
  resetViewModelDirectTokenizer();
  const TextBuffer buffer("/*\nx\n*/\ny");
  EXPECT_EQ(directBlockCommentStateAt(buffer, -1), 0);
  EXPECT_EQ(directBlockCommentStateAt(buffer, 0), 0);
  EXPECT_EQ(directBlockCommentStateAt(buffer, 1), 1);
  EXPECT_EQ(directBlockCommentStateAt(buffer, 2), 1);
  EXPECT_EQ(directBlockCommentStateAt(buffer, 3), 0);
  EXPECT_EQ(directBlockCommentStateAt(TextBuffer("/*\nx"), 99), 1);
  setZorvaLanguageState("python");
  EXPECT_EQ(directBlockCommentStateAt(buffer, 1), 0);
  resetViewModelDirectTokenizer();
}

TEST(LineStartStateCache, ReadsEachLineOnceAndRereadsOnlyFromAnEdit) {
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += i == 10 ? "/*\n" : i == 20 ? "*/\n" : "x\n";
  TextBuffer buffer(text);
  const DirectTokenizerState state = testing::roleState("typescript");
  LineStartStateCache cache;
  EXPECT_EQ(cache.stateAt(buffer, 15, state), 1);
  EXPECT_EQ(cache.knownLines(), 16);
  EXPECT_EQ(cache.stateAt(buffer, 90, state), 0);
  EXPECT_EQ(cache.knownLines(), 91);
  // Asking for a line above keeps what is known.
  EXPECT_EQ(cache.stateAt(buffer, 12, state), 1);
  EXPECT_EQ(cache.knownLines(), 91);

  // An edit of line 20 keeps the starts up to line 20 and drops the rest.
  buffer.remove(buffer.getLineOffset(20), 2);
  EXPECT_EQ(cache.stateAt(buffer, 12, state), 1);
  EXPECT_EQ(cache.knownLines(), 21);
  EXPECT_EQ(cache.stateAt(buffer, 90, state), 1);

  // Another line comment drops everything.
  EXPECT_EQ(cache.stateAt(buffer, 5, testing::roleState("sql")), 0);
  EXPECT_EQ(cache.stateAt(buffer, 15, state), 1);
  EXPECT_EQ(cache.knownLines(), 16);
}

TEST(LineStartStateCache, NoticesAnotherBufferAndARestoredSnapshot) {
  const DirectTokenizerState state = testing::roleState("typescript");
  TextBuffer open("/*\nx\ny");
  TextBuffer closed("x\nx\ny");
  LineStartStateCache cache;
  EXPECT_EQ(cache.stateAt(open, 2, state), 1);
  EXPECT_EQ(cache.stateAt(closed, 2, state), 0);

  const BufferSnapshot before = closed.snapshot();
  closed.insert(0, "/*");
  EXPECT_EQ(cache.stateAt(closed, 2, state), 1);
  closed.restoreSnapshot(before);
  EXPECT_EQ(cache.stateAt(closed, 2, state), 0);
  closed.applyEdits({{2, 0, "/*"}});
  EXPECT_EQ(cache.stateAt(closed, 1, state), 0);
  EXPECT_EQ(cache.stateAt(closed, 2, state), 1);
}

// Random edits between random reads: the cached state of every line is the state a fresh scan
// of the lines above it gives, whatever was read before.
TEST(LineStartStateCache, AlwaysAnswersWhatAFreshScanAnswers) {
  const unsigned seed = testing::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  const std::vector<std::string> pieces = {"/*", "*/", "\n", "x", "'", "//", "\n\n", "\"", "-"};
  for (const char* language : {"typescript", "sql"}) {
    const DirectTokenizerState state = testing::roleState(language);
    TextBuffer buffer;
    LineStartStateCache cache;
    for (int step = 0; step < 400; ++step) {
      const std::int64_t at = static_cast<std::int64_t>(random() % (buffer.getLength() + 1));
      if (random() % 3 == 0) {
        buffer.remove(at, static_cast<std::int64_t>(random() % 4));
      } else {
        buffer.insert(at, pieces[random() % pieces.size()]);
      }
      const std::int64_t line = static_cast<std::int64_t>(random() % (buffer.getLineCount() + 2));
      LineStartStateCache fresh;
      ASSERT_EQ(cache.stateAt(buffer, line, state), fresh.stateAt(buffer, line, state))
          << "line " << line << " of «" << buffer.getText() << "»";
    }
  }
}

}  // namespace
}  // namespace zanfo::editor

#include "editor/view_model/line_start_states.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  // Python and JSON have no block comments.
  EXPECT_EQ(statesOf(buffer, testing::roleState("python")), "00000");
  EXPECT_EQ(statesOf(buffer, testing::roleState("json")), "00000");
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

TEST(LineStartStateCache, WalksOnFromTheLineLastAskedAndRereadsOnlyFromAnEdit) {
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += i == 10 ? "/*\n" : i == 20 ? "*/\n" : "x\n";
  TextBuffer buffer(text);
  const DirectTokenizerState state = testing::roleState("typescript");
  LineStartStateCache cache;
  EXPECT_EQ(cache.stateAt(buffer, 15, state), 1);
  EXPECT_EQ(cache.linesWalked(), 15);
  // Further down, the walk goes on from the line asked last.
  EXPECT_EQ(cache.stateAt(buffer, 90, state), 0);
  EXPECT_EQ(cache.linesWalked(), 90);
  // Above it, from the nearest checkpoint: here line 0.
  EXPECT_EQ(cache.stateAt(buffer, 12, state), 1);
  EXPECT_EQ(cache.linesWalked(), 102);

  // An edit of line 20 leaves line 12 as it was; below it the walk goes on from there.
  buffer.remove(buffer.getLineOffset(20), 2);
  EXPECT_EQ(cache.stateAt(buffer, 12, state), 1);
  EXPECT_EQ(cache.linesWalked(), 102);
  EXPECT_EQ(cache.stateAt(buffer, 90, state), 1);
  EXPECT_EQ(cache.linesWalked(), 180);

  // Another line comment drops everything.
  EXPECT_EQ(cache.stateAt(buffer, 5, testing::roleState("sql")), 0);
  EXPECT_EQ(cache.stateAt(buffer, 15, state), 1);
  EXPECT_EQ(cache.linesWalked(), 200);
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

// Lines of code with a block comment now and then, each closed a few lines further down.
std::string codeOfLines(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    if (i % 1000 == 500) {
      text += "/* a comment\n";
    } else if (i % 1000 == 503) {
      text += "   ends here */ let y = 2;\n";
    } else {
      text += "let x = \"a/b\" + 1; // note\n";
    }
  }
  return text;
}

// The state at the start of `line` by reading every line above it, one after another.
int fullWalk(const TextBuffer& buffer, std::int64_t line, const DirectTokenizerState& tokenizer) {
  const LineStartRule rule = lineStartRuleOf(tokenizer);
  int state = 0;
  for (std::int64_t n = 0; n < std::min(line, buffer.getLineCount()); ++n)
    state = nextLineStartState(buffer.getLineView(n), state, rule, tokenizer);
  return state;
}

TEST(LineStartStateCache, JsonWalksNoLineOnTheWayToTheEnd) {
  std::string text = "{\n";
  for (int i = 0; i < 20'000; ++i)
    text += "  \"key" + std::to_string(i) + "\": \"a /* b\",\n";
  text += "}";
  TextBuffer buffer(text);
  const DirectTokenizerState state = testing::roleState("json");
  LineStartStateCache cache;
  const std::int64_t last = buffer.getLineCount() - 1;
  EXPECT_EQ(cache.stateAt(buffer, last, state), 0);
  // A key typed near the start, and a comment opener, change nothing further down.
  buffer.insert(buffer.getLineOffset(1) + 3, "x");
  EXPECT_EQ(cache.stateAt(buffer, last, state), 0);
  buffer.insert(buffer.getLineOffset(2), "/*");
  EXPECT_EQ(cache.stateAt(buffer, last, state), 0);
  EXPECT_EQ(cache.stateAt(buffer, 3, state), 0);
  EXPECT_EQ(cache.linesWalked(), 0);
}

struct NearTheStartEdit {
  const char* name;
  std::int64_t line;
  std::int64_t column;
  const char* inserted;
};

// After typing near the start, the state at the end costs the lines from the edit to the
// checkpoint below it and from the checkpoint above the end to the end.
TEST(LineStartStateCache, AJumpToTheEndAfterAnEditNearTheStartWalksFromTheNearestCheckpoints) {
  const std::vector<NearTheStartEdit> edits = {
      {"a letter", 1, 4, "x"},
      {"a line break", 1, 4, "\n"},
      {"a string's quote", 2, 0, "\""},
      {"an opener in a line comment", 1, 22, "/*"},
  };
  const DirectTokenizerState state = testing::roleState("typescript");
  for (const NearTheStartEdit& edit : edits) {
    TextBuffer buffer(codeOfLines(20'000));
    LineStartStateCache cache;
    const std::int64_t last = buffer.getLineCount() - 1;
    cache.stateAt(buffer, last, state);
    buffer.insert(buffer.getLineOffset(edit.line) + edit.column, edit.inserted);
    const std::int64_t before = cache.linesWalked();
    const std::int64_t end = buffer.getLineCount() - 1;
    EXPECT_EQ(cache.stateAt(buffer, end, state), fullWalk(buffer, end, state)) << edit.name;
    EXPECT_LE(cache.linesWalked() - before, 2 * LineStartStateCache::kCheckpointSpacing)
        << edit.name;
  }
}

// An opener typed near the start puts every line below it inside a comment up to the next
// closer; taken away again, the lines are as they were, at the cost of the lines it changed.
TEST(LineStartStateCache, AnOpenerNearTheStartReachesDownToTheNextCloserAndGoesWithIt) {
  const DirectTokenizerState state = testing::roleState("typescript");
  TextBuffer buffer(codeOfLines(20'000));
  LineStartStateCache cache;
  const std::int64_t last = buffer.getLineCount() - 1;
  std::string before;
  for (std::int64_t line = 0; line <= last; line += 97)
    before += static_cast<char>('0' + cache.stateAt(buffer, line, state));
  EXPECT_EQ(cache.stateAt(buffer, last, state), 0);

  buffer.insert(buffer.getLineOffset(2), "/*");
  // The first closer is on line 503.
  EXPECT_EQ(cache.stateAt(buffer, 3, state), 1);
  EXPECT_EQ(cache.stateAt(buffer, 400, state), 1);
  EXPECT_EQ(cache.stateAt(buffer, 503, state), 1);
  EXPECT_EQ(cache.stateAt(buffer, 504, state), 0);
  EXPECT_EQ(cache.stateAt(buffer, last, state), 0);

  buffer.remove(buffer.getLineOffset(2), 2);
  std::string after;
  for (std::int64_t line = 0; line <= last; line += 97)
    after += static_cast<char>('0' + cache.stateAt(buffer, line, state));
  EXPECT_EQ(after, before);
}

// The oracle: random edits of every size between reads of random lines, each answer checked
// against a walk over every line above. The documents span many checkpoints.
TEST(LineStartStateCache, CheckpointsAnswerWhatAFullWalkAnswers) {
  const unsigned seed = testing::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  const std::vector<std::string> pieces = {"/*",     "*/",     "\n",        "x",
                                           "'",      "//",     "\n\n",      "\"",
                                           "--",     "```",    "  ```js\n", "a /* b\n c */ d\n",
                                           "\n/*\n", "\n*/\n", "\n```\n",   "let s = \"/*\";\n"};
  DirectTokenizerState markdown = testing::roleState("markdown");
  markdown.directMarkdownEnabled = 1;
  const std::vector<DirectTokenizerState> states = {testing::roleState("typescript"),
                                                    testing::roleState("sql"), markdown};
  for (const DirectTokenizerState& state : states) {
    std::string text;
    for (int line = 0; line < 2000; ++line)
      text += pieces[random() % pieces.size()] + "\n";
    TextBuffer buffer(text);
    LineStartStateCache cache;
    for (int step = 0; step < 400; ++step) {
      const auto length = static_cast<std::uint64_t>(buffer.getLength());
      const std::int64_t at = static_cast<std::int64_t>(random() % (length + 1));
      switch (random() % 6) {
        case 0:
          // Up to a few hundred lines at once.
          buffer.remove(at, static_cast<std::int64_t>(random() % 8000));
          break;
        case 1:
          buffer.remove(at, static_cast<std::int64_t>(random() % 4));
          break;
        case 2: {
          std::string many;
          for (int i = static_cast<int>(random() % 300); i > 0; --i)
            many += pieces[random() % pieces.size()];
          buffer.insert(at, many);
          break;
        }
        case 3: {
          const std::int64_t second = static_cast<std::int64_t>(random() % (length + 1));
          buffer.applyEdits({{std::min(at, second), 0, pieces[random() % pieces.size()]},
                             {std::max(at, second), 0, pieces[random() % pieces.size()]}});
          break;
        }
        default:
          buffer.insert(at, pieces[random() % pieces.size()]);
      }
      // Now and then more edits than the buffer's journal remembers before the next read.
      if (random() % 50 == 0) {
        for (int i = 0; i < 100; ++i)
          buffer.insert(static_cast<std::int64_t>(random() % (buffer.getLength() + 1)), "x");
      }
      for (int read = static_cast<int>(random() % 3); read >= 0; --read) {
        const std::int64_t count = buffer.getLineCount();
        const std::int64_t line =
            random() % 4 == 0 ? count - 1 : static_cast<std::int64_t>(random() % (count + 2));
        ASSERT_EQ(cache.stateAt(buffer, line, state), fullWalk(buffer, line, state))
            << "step " << step << ", line " << line << " of " << count;
      }
    }
  }
}

}  // namespace
}  // namespace zanfo::editor

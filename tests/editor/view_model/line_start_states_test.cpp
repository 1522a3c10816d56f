#include "editor/view_model/line_start_states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/view_model/direct_code_tokenizer.h"
#include "tests/editor/support/direct_token_text.h"
#include "tests/support/random_seed.h"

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

void expectStates(const std::vector<CommentCase>& cases, const char* language) {
  const DirectTokenizerState state = testing::roleState(language);
  for (const CommentCase& c : cases)
    EXPECT_EQ(statesOf(TextBuffer(c.text), state), c.states) << c.name;
}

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
  expectStates(cases, "typescript");
}

TEST(BlockCommentStates, FollowTheLanguage) {
  const TextBuffer buffer("/*\nx\n-- /*\ny");
  // Python has no block comments; JSON has no line comment, so "--" hides nothing.
  EXPECT_EQ(statesOf(buffer, testing::roleState("python")), "00000");
  EXPECT_EQ(statesOf(buffer, testing::roleState("json")), "01111");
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

TEST(BlockCommentStates, JsonCarriesACommentToTheLinesBelowIt) {
  const std::vector<CommentCase> cases = {
      {"a comment over the first lines", "/* exported\n   by hand */\n{\n  \"a\": 1\n}", "010000"},
      {"a comment between members", "{\n  \"a\": 1, /* was:\n  \"b\": 2,\n  */ \"c\": 3\n}",
       "001100"},
      {"a comment left open", "{\n/*\n\"a\": 1\n}", "00111"},
      {"a comment closed on its line", "{ /* a */\n\"b\": 1\n}", "0000"},
      {"an opener in a string", "{\n  \"path\": \"/*\",\n  \"b\": 2\n}", "00000"},
      // A "/*" right behind another operator character, as after a colon, is operator text.
      {"an opener behind a colon", "{\"a\":/* c\n1}", "000"},
      {"a closer without a comment", "*/\n{}", "000"},
  };
  expectStates(cases, "json");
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
  setZorvaLanguageState("json");
  EXPECT_EQ(directBlockCommentStateAt(buffer, 1), 1);
  EXPECT_EQ(directBlockCommentStateAt(buffer, 3), 0);
  setZorvaLanguageState("python");
  EXPECT_EQ(directBlockCommentStateAt(buffer, 1), 0);
  resetViewModelDirectTokenizer();
}

// A walk reads only the lines that hold a comment mark, each once: above the furthest line asked
// for, nothing is read again until an edit, and then only from the edit on.
TEST(LineStartStateCache, ReadsEachLineThatHoldsAMarkOnceAndAgainOnlyFromAnEdit) {
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += i == 10 ? "/*\n" : i == 20 ? "*/\n" : "x\n";
  TextBuffer buffer(text);
  const DirectTokenizerState state = testing::roleState("typescript");
  LineStartStateCache cache;
  EXPECT_EQ(cache.stateAt(buffer, 15, state), 1);
  EXPECT_EQ(cache.linesRead(), 1);
  EXPECT_EQ(cache.stateAt(buffer, 90, state), 0);
  EXPECT_EQ(cache.linesRead(), 2);
  EXPECT_EQ(cache.stateAt(buffer, 12, state), 1);
  EXPECT_EQ(cache.stateAt(buffer, 20, state), 1);
  EXPECT_EQ(cache.stateAt(buffer, 21, state), 0);
  EXPECT_EQ(cache.linesRead(), 2);

  // An edit of line 20 leaves line 12 as it was; below it the states are read again.
  buffer.remove(buffer.getLineOffset(20), 2);
  EXPECT_EQ(cache.stateAt(buffer, 12, state), 1);
  EXPECT_EQ(cache.stateAt(buffer, 90, state), 1);
  EXPECT_EQ(cache.linesRead(), 2);
  buffer.insert(buffer.getLineOffset(20), "*/");
  EXPECT_EQ(cache.stateAt(buffer, 90, state), 0);
  EXPECT_EQ(cache.linesRead(), 3);

  // Another line comment drops everything.
  EXPECT_EQ(cache.stateAt(buffer, 5, testing::roleState("sql")), 0);
  EXPECT_EQ(cache.stateAt(buffer, 15, state), 1);
  EXPECT_EQ(cache.linesRead(), 4);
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
  const unsigned seed = testsupport::randomSeedForRun();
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

// A JSON document of many lines: a comment over the first two, then one member a line.
std::string jsonUnderAComment(int members) {
  std::string text = "/* exported\n   by hand */\n{\n";
  for (int i = 0; i < members; ++i)
    text += "  \"k" + std::to_string(i) + "\": \"v\",\n";
  return text + "  \"last\": 1\n}";
}

// A JSON text in which no line opens a comment reads no line for any of its lines, also after
// keys; the first opener typed reaches the end, and once it goes the end is as it was.
TEST(LineStartStateCache, JsonWithoutAnOpenerReadsNoLine) {
  std::string text = "{\n";
  for (int i = 0; i < 20'000; ++i)
    text += "  \"key" + std::to_string(i) + "\": \"http://a/b*c\",\n";
  text += "}";
  TextBuffer buffer(text);
  const DirectTokenizerState state = testing::roleState("json");
  LineStartStateCache cache;
  const std::int64_t last = buffer.getLineCount() - 1;
  EXPECT_EQ(cache.stateAt(buffer, last, state), 0);
  buffer.insert(buffer.getLineOffset(1) + 3, "x");
  buffer.insert(buffer.getLineOffset(1) + 3, "\n");
  EXPECT_EQ(cache.stateAt(buffer, last, state), 0);
  EXPECT_EQ(cache.stateAt(buffer, 3, state), 0);
  EXPECT_EQ(cache.linesRead(), 0);

  buffer.insert(buffer.getLineOffset(2), "/*");
  EXPECT_EQ(cache.stateAt(buffer, 3, state), 1);
  EXPECT_EQ(cache.stateAt(buffer, last + 1, state), 1);
  buffer.remove(buffer.getLineOffset(2), 2);
  EXPECT_EQ(cache.stateAt(buffer, last + 1, state), 0);
}

struct LaterStatesEdit {
  const char* name;
  const char* language;
  std::int64_t line;
  std::int64_t column;
  const char* inserted;
  std::int64_t removed;
  // The states at the start of lines 1, 2 and 5 and of the last line afterwards.
  const char* states;
  // Whether the edit leaves every comment mark as it was, so that the cache keeps what it knew.
  bool keepsTheMarks;
};

// An edit that adds or removes an opener or a closer, or hides one behind a quote or a "//",
// changes the states of the lines below it. Any other edit leaves them, and the cache keeps
// what it knew below the edit: the last line's state costs no line read.
TEST(LineStartStateCache, OnlyEditsOfCommentMarksChangeTheStatesBelowThem) {
  const std::vector<LaterStatesEdit> edits = {
      {"a letter", "json", 5, 3, "x", 0, "1000", true},
      {"a line break", "json", 5, 3, "\n", 0, "1000", true},
      {"a quote", "json", 5, 2, "\"", 0, "1000", true},
      {"a line joined", "json", 4, 12, "", 1, "1000", true},
      {"a letter in typescript", "typescript", 5, 3, "x", 0, "1000", true},
      {"a quote in typescript", "typescript", 5, 2, "'", 0, "1000", true},
      {"an opener", "json", 5, 2, "/*", 0, "1001", false},
      {"an opener in a string", "json", 5, 2, "\"/*\", ", 0, "1000", false},
      {"the closer removed", "json", 1, 11, "", 2, "1111", false},
      {"the opener split", "json", 0, 1, " ", 0, "0000", false},
      {"a closer on the opener's line", "json", 0, 2, "*/", 0, "0000", false},
      {"a quote before the opener", "json", 0, 0, "\"", 0, "0000", false},
      // JSON has no line comment: the slashes and the star make one operator.
      {"a slash before the opener", "json", 0, 0, "/", 0, "0000", false},
      {"a line comment before the opener", "typescript", 0, 0, "// ", 0, "0000", false},
  };
  for (const LaterStatesEdit& edit : edits) {
    const DirectTokenizerState state = testing::roleState(edit.language);
    TextBuffer buffer(jsonUnderAComment(3'000));
    LineStartStateCache cache;
    EXPECT_EQ(cache.stateAt(buffer, buffer.getLineCount() - 1, state), 0) << edit.name;

    const std::int64_t at = buffer.getLineOffset(edit.line) + edit.column;
    buffer.remove(at, edit.removed);
    buffer.insert(at, edit.inserted);
    const std::int64_t readBefore = cache.linesRead();
    const std::int64_t last = buffer.getLineCount() - 1;
    std::string states;
    states += static_cast<char>('0' + cache.stateAt(buffer, last, state));
    const std::int64_t read = cache.linesRead() - readBefore;
    for (const std::int64_t line : {5, 2, 1})
      states.insert(states.begin(), static_cast<char>('0' + cache.stateAt(buffer, line, state)));
    EXPECT_EQ(states, edit.states) << edit.name;
    for (const std::int64_t line : {std::int64_t{1}, std::int64_t{2}, std::int64_t{5}, last})
      EXPECT_EQ(cache.stateAt(buffer, line, state), fullWalk(buffer, line, state)) << edit.name;
    if (edit.keepsTheMarks) {
      EXPECT_EQ(read, 0) << edit.name;
    }
  }
}

struct NearTheStartEdit {
  const char* name;
  std::int64_t line;
  std::int64_t column;
  const char* inserted;
  // The most lines the jump to the end may read.
  std::int64_t read;
};

// After typing near the start, the state at the end costs reading the lines the edit touched, and
// where it changed a state, the lines that hold a mark down to where the states agree again: what
// was read below the edit before it is taken back, not read again.
TEST(LineStartStateCache, AJumpToTheEndAfterAnEditNearTheStartReadsOnlyWhatTheEditChanged) {
  const std::vector<NearTheStartEdit> edits = {
      {"a letter", 1, 4, "x", 0},
      {"a line break", 1, 4, "\n", 0},
      {"a string's quote", 2, 0, "\"", 0},
      // The line is read; its state after it is as before.
      {"an opener in a line comment", 1, 22, "/*", 1},
      // The opener's line; behind the next opener, line 500, the states agree again.
      {"an opener", 2, 0, "/*", 1},
      // The opener's line; behind the closer, line 503, the states agree again.
      {"the first opener hidden", 500, 0, "// ", 1},
  };
  const DirectTokenizerState state = testing::roleState("typescript");
  for (const NearTheStartEdit& edit : edits) {
    TextBuffer buffer(codeOfLines(20'000));
    LineStartStateCache cache;
    const std::int64_t last = buffer.getLineCount() - 1;
    cache.stateAt(buffer, last, state);
    buffer.insert(buffer.getLineOffset(edit.line) + edit.column, edit.inserted);
    const std::int64_t before = cache.linesRead();
    const std::int64_t end = buffer.getLineCount() - 1;
    EXPECT_EQ(cache.stateAt(buffer, end, state), fullWalk(buffer, end, state)) << edit.name;
    EXPECT_LE(cache.linesRead() - before, edit.read) << edit.name;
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
// against a walk over every line above. The documents are long, and many of their lines hold marks.
TEST(LineStartStateCache, AnswersWhatAFullWalkAnswersThroughEditsOfEverySize) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  const std::vector<std::string> pieces = {"/*",     "*/",     "\n",        "x",
                                           "'",      "//",     "\n\n",      "\"",
                                           "--",     "```",    "  ```js\n", "a /* b\n c */ d\n",
                                           "\n/*\n", "\n*/\n", "\n```\n",   "let s = \"/*\";\n"};
  DirectTokenizerState markdown = testing::roleState("markdown");
  markdown.directMarkdownEnabled = 1;
  const std::vector<DirectTokenizerState> states = {testing::roleState("typescript"),
                                                    testing::roleState("sql"),
                                                    testing::roleState("json"), markdown};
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

// The state at the start of `line` as the colours show it: each line above tokenized from the
// state the line before it handed on.
int colouredState(const TextBuffer& buffer, std::int64_t line,
                  const DirectTokenizerState& tokenizer) {
  int state = 0;
  for (std::int64_t n = 0; n < std::min(line, buffer.getLineCount()); ++n)
    state = directTokenizeCodeLine(buffer.getLineView(n), state, tokenizer).endState;
  return state;
}

// The oracle for JSON: random edits of a text with comments and strings, each followed by reads
// of random lines, where the cache and directBlockCommentStateAt answer what the colours of
// every line above show.
TEST(LineStartStateCache, JsonStatesAnswerWhatTheColoursShow) {
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  const std::vector<std::string> pieces = {"/*",
                                           "*/",
                                           "\n",
                                           "\"a\": 1,",
                                           "\"",
                                           "\"/*\"",
                                           "//",
                                           "\\",
                                           " ",
                                           "{",
                                           "}",
                                           ":",
                                           "\n  \"k\": \"v\",",
                                           "/* note\n",
                                           " */\n  ",
                                           "'",
                                           "\"a */ b\"",
                                           "\n\n",
                                           "\"b\": [1, 2]"};
  resetViewModelDirectTokenizer();
  setZorvaLanguageState("json");
  const DirectTokenizerState& state = directTokenizerState();
  std::string text;
  for (int line = 0; line < 1000; ++line)
    text += pieces[random() % pieces.size()] + "\n";
  TextBuffer buffer(text);
  LineStartStateCache cache;
  for (int step = 0; step < 300; ++step) {
    const auto length = static_cast<std::uint64_t>(buffer.getLength());
    const std::int64_t at = static_cast<std::int64_t>(random() % (length + 1));
    switch (random() % 4) {
      case 0:
        buffer.remove(at, static_cast<std::int64_t>(random() % (random() % 8 == 0 ? 2000 : 4)));
        break;
      case 1: {
        std::string many;
        for (int i = static_cast<int>(random() % 40); i > 0; --i)
          many += pieces[random() % pieces.size()];
        buffer.insert(at, many);
        break;
      }
      default:
        buffer.insert(at, pieces[random() % pieces.size()]);
    }
    for (int read = static_cast<int>(random() % 2); read >= 0; --read) {
      const std::int64_t count = buffer.getLineCount();
      const std::int64_t line =
          random() % 4 == 0 ? count - 1 : static_cast<std::int64_t>(random() % (count + 2));
      const int expected = colouredState(buffer, line, state);
      ASSERT_EQ(cache.stateAt(buffer, line, state), expected)
          << "step " << step << ", line " << line << " of " << count;
      ASSERT_EQ(directBlockCommentStateAt(buffer, line), expected)
          << "step " << step << ", line " << line << " of " << count;
    }
  }
  resetViewModelDirectTokenizer();
}

}  // namespace
}  // namespace zanfo::editor

/*
 * Checks how computeVisibleLines turns chosen lines of a buffer into rendered lines, both with
 * direct tokens and with the token provider that answers when they are off. A Frame holds the
 * inputs of one view, and describeAll flattens its result to text, so that a whole view is
 * compared at once. Several tests render the same lines from the whole document and from a view
 * that starts further down, and expect equal text, since a line's colours depend on comments or
 * fences opened above it. The tokenizer state is handed in by each test except the last, which
 * reads the shared module state and therefore resets it before and after.
 */
#include "editor/view_model/visible_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/viewport/viewport_manager.h"
#include "editor/view_model/no_op_syntax_engine.h"
#include "editor/view_model/theme.h"
#include "tests/editor/support/direct_token_text.h"

namespace zanfo::editor {
namespace {

using testing::describeDirectTokens;

// Starts from roleState, so the expected texts name roles such as keyword or comment where a real
// palette would give hex colours.
DirectTokenizerState directState(const char* language, bool markdown = false) {
  DirectTokenizerState state = testing::roleState(language);
  state.directTokensEnabled = 1;
  // The flags are numbers, not booleans; a later test shows that values such as 2 or 0.5 do not
  // switch direct tokens on.
  state.directMarkdownEnabled = markdown ? 1 : 0;
  return state;
}

// The buffer, gutter, provider and cache of one view. Calls on the same Frame share its cache, so
// a test that must start without remembered states builds a new Frame.
struct Frame {
  explicit Frame(std::string_view text) : buffer(text) {}

  std::vector<RenderedLine> lines(LineRange range, const DirectTokenizerState& state) {
    return computeVisibleLines({buffer, linesOf(range), gutter, darkTheme(), provider}, cache,
                               state);
  }
  std::vector<RenderedLine> all(const DirectTokenizerState& state) {
    return lines({0, buffer.getLineCount()}, state);
  }

  TextBuffer buffer;
  GutterRenderer gutter;
  // Left empty unless a test sets it; with direct tokens on, no test here needs it.
  LineTokenProvider provider;
  // Outlives a single call, so after an edit to the buffer it may hold start states from before
  // that edit. The opener test below relies on such states not being used.
  LineStartStateCache cache;
};

// One text per line, as in "1 «b» [0,1) variable": the zero-based line number, the content, then
// the tokens with half-open column ranges.
std::vector<std::string> describeAll(const std::vector<RenderedLine>& lines) {
  std::vector<std::string> out;
  for (const RenderedLine& line : lines) {
    std::string text = std::to_string(line.lineNumber) + " «" + line.content + "» " +
                       describeDirectTokens(line.tokens);
    // Added only when set, so an expected text without "bg" also asserts that the line has no
    // background.
    if (!line.lineBg.empty()) text += " bg " + testing::roleOf(line.lineBg);
    out.push_back(text);
  }
  return out;
}

// An empty buffer still counts as one line. Its lineNumber is 0 while the gutter shows "1".
TEST(VisibleLines, EmptyDocumentGivesOneBareLine) {
  Frame frame("");
  const auto lines = frame.all(directState("json"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].lineNumber, 0);
  EXPECT_EQ(lines[0].content, "");
  EXPECT_TRUE(lines[0].tokens.empty());
  EXPECT_TRUE(lines[0].decorations.empty());
  EXPECT_EQ(lines[0].foldState, LineFoldState::none);
  EXPECT_EQ(
      lines[0].gutterItems,
      (std::vector<GutterItem>{{GutterItemType::lineNumber, "1", std::nullopt, std::nullopt}}));
  EXPECT_EQ(lines[0].lineBg, "");
}

TEST(VisibleLines, EmptyRangeAndLinesPastTheEnd) {
  Frame frame("a\nb");
  EXPECT_TRUE(frame.lines({0, 0}, directState("json")).empty());
  EXPECT_EQ(describeAll(frame.lines({1, 4}, directState("json"))),
            (std::vector<std::string>{"1 «b» [0,1) variable", "2 «» ", "3 «» "}));
}

TEST(VisibleLines, CodeLinesCarryTheBlockCommentState) {
  Frame frame("let a = 1; /* start\nstill 'comment\n\nend */ x\n\"/*\" y");
  EXPECT_EQ(describeAll(frame.all(directState("typescript"))),
            (std::vector<std::string>{
                "0 «let a = 1; /* start» [0,3) keyword, [3,4) punctuation, [4,5) variable, "
                "[5,6) punctuation, [6,7) operator, [7,8) punctuation, [8,9) number, "
                "[9,10) operator, [10,11) punctuation, [11,19) comment italic",
                "1 «still 'comment» [0,14) comment italic",
                "2 «» ",
                "3 «end */ x» [0,6) comment italic, [6,7) punctuation, [7,8) variable",
                "4 «\"/*\" y» [0,4) string, [4,5) punctuation, [5,6) variable",
            }));
  // Scrolled so that the view starts inside the comment.
  EXPECT_EQ(describeAll(frame.lines({2, 4}, directState("typescript"))),
            (std::vector<std::string>{
                "2 «» ", "3 «end */ x» [0,6) comment italic, [6,7) punctuation, [7,8) variable"}));
}

// However far the view is scrolled, every line gets the colours it gets with the whole
// document on screen.
TEST(VisibleLines, ColoursDoNotDependOnTheScrollPosition) {
  // Eleven lines that mix the cases where a wrong start state would show: an opener inside a
  // comment, an unclosed quote, an apostrophe in a comment, openers behind "//" and inside quotes,
  // and a backslash before a closing backtick.
  Frame frame(
      "/* a /* b */ c\nd 'e\n/* it's\nf */ g\n// /*\nh\n/* x // y */ z\n\"/*\"\n`\\`/*\ni\n*/");
  for (const char* language : {"typescript", "python", "sql"}) {
    const DirectTokenizerState state = directState(language);
    const auto whole = describeAll(frame.all(state));
    for (std::int64_t first = 0; first < frame.buffer.getLineCount(); ++first) {
      // A new Frame has an empty cache, so the state at the first line must be worked out afresh;
      // the first Frame could answer from what its full pass left behind.
      Frame scrolled(frame.buffer.getText());
      const auto part = describeAll(scrolled.lines({first, scrolled.buffer.getLineCount()}, state));
      EXPECT_EQ(part, std::vector<std::string>(whole.begin() + first, whole.end()))
          << language << " from line " << first;
    }
  }
}

TEST(VisibleLines, MarkdownLinesCarryTheFenceStateAndTheLineBackground) {
  Frame frame("# Doc\n```js\nlet a;\n\n  ```\n- item\n```\ncode");
  const DirectTokenizerState state = directState("markdown", true);
  EXPECT_EQ(describeAll(frame.all(state)), (std::vector<std::string>{
                                               "0 «# Doc» [0,5) heading heading-lg",
                                               "1 «```js» [0,5) marker bg codeBlock",
                                               "2 «let a;» [0,6) string bg codeBlock",
                                               "3 «» ",
                                               "4 «  ```» [0,5) marker bg codeBlock",
                                               "5 «- item» [0,2) marker, [2,6) punctuation",
                                               "6 «```» [0,3) marker bg codeBlock",
                                               "7 «code» [0,4) string bg codeBlock",
                                           }));
  // With an odd number of fences above the view, its first line lies inside a block.
  EXPECT_EQ(describeAll(frame.lines({7, 8}, state)),
            (std::vector<std::string>{"7 «code» [0,4) string bg codeBlock"}));
  EXPECT_EQ(describeAll(frame.lines({2, 4}, state)),
            (std::vector<std::string>{"2 «let a;» [0,6) string bg codeBlock", "3 «» "}));
}

TEST(VisibleLines, TheDarkPaletteGivesTheCodeBlockBackground) {
  Frame frame("```\nx");
  DirectTokenizerState state = directState("markdown", true);
  // Replaces the role names with real colours, so this test compares hex values directly.
  state.directTokenColors = darkDirectPalette();
  const auto lines = frame.all(state);
  EXPECT_EQ(lines[0].lineBg, "#282830");
  EXPECT_EQ(lines[1].lineBg, "#282830");
  EXPECT_EQ(lines[1].tokens, (std::vector<LineToken>{{0, 1, "#ce9178", FontStyle::Normal}}));
}

TEST(VisibleLines, FoldedLinesAreListedLikeAnyOther) {
  Frame frame("{\n  \"a\": 1,\n  \"b\": 2\n}");
  ViewportManager viewport;
  viewport.setTotalLines(frame.buffer.getLineCount());
  viewport.setHiddenLines({1, 2});
  const auto lines = frame.lines(viewport.getVisibleRange(), directState("json"));
  ASSERT_EQ(lines.size(), 4u);
  for (const RenderedLine& line : lines) {
    EXPECT_EQ(line.foldState, LineFoldState::none);
    ASSERT_EQ(line.gutterItems.size(), 1u);
    EXPECT_EQ(line.gutterItems[0].type, GutterItemType::lineNumber);
    EXPECT_EQ(line.gutterItems[0].text, std::to_string(line.lineNumber + 1));
  }
  EXPECT_EQ(describeDirectTokens(lines[1].tokens),
            "[0,2) punctuation, [2,5) string, [5,6) operator, [6,7) punctuation, "
            "[7,8) number, [8,9) operator");
}

// Direct tokens are on only when the flag is exactly 1. For 0, 2 and 0.5 the result must equal
// that of computeRenderedLines in full, not just in its tokens.
TEST(VisibleLines, WithoutDirectTokensTheLineLayoutAnswers) {
  Frame frame("a /*\nb");
  frame.provider = [](std::int64_t line) {
    return std::vector<LineToken>{{-1, -1, "#123456"}, {0, 1, "#abcdef"}, {1, line + 2, "#000000"}};
  };
  const std::vector<std::int64_t> numbers = {0, 1};
  const auto expected =
      computeRenderedLines(frame.buffer, numbers, frame.gutter, frame.provider, darkTheme());
  for (const double flag : {0.0, 2.0, 0.5}) {
    DirectTokenizerState state = directState("typescript");
    state.directTokensEnabled = flag;
    EXPECT_EQ(frame.lines({0, 2}, state), expected) << flag;
  }
  EXPECT_EQ(expected[0].lineBg, "#123456");
}

// Without a language the whole text of a line, here 13 columns, is one token in the plain colour.
// The newline at the end makes a second, empty line, which has no token at all.
TEST(VisibleLines, AnEngineWithoutLanguageLeavesLinesUncoloured) {
  Frame frame("{ \"a\": true }\n");
  SyntaxEngine& engine = *noOpSyntaxEngine();
  frame.provider = [&](std::int64_t line) {
    return engine.getLineTokens(frame.buffer, line, darkTheme());
  };
  DirectTokenizerState state = directState("json");
  state.directTokensEnabled = 0;
  const auto lines = frame.all(state);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].tokens, (std::vector<LineToken>{{0, 13, "#d4d4d4", FontStyle::Normal}}));
  EXPECT_TRUE(lines[1].tokens.empty());
}

struct JsonCommentCase {
  const char* name;
  const char* text;
  // One describeAll text for each line of the document, in order; the test indexes this list by
  // line number, so none may be left out.
  std::vector<std::string> lines;
};

// A block comment in JSON colours every line it spans as comment, and a view that starts on any
// line colours it as the whole document does.
TEST(VisibleLines, JsonLinesInsideABlockCommentAreComment) {
  const std::vector<JsonCommentCase> cases = {
      {"a comment over the first lines",
       "/* exported\n   by hand */\n{\"a\": 1}",
       {"0 «/* exported» [0,11) comment italic", "1 «   by hand */» [0,13) comment italic",
        "2 «{\"a\": 1}» [0,1) operator, [1,4) string, [4,5) operator, [5,6) punctuation, "
        "[6,7) number, [7,8) operator"}},
      {"a comment between members",
       "{\n  \"a\": 1, /* was:\n  \"b\": 2,\n  */ \"c\": 3\n}",
       {"0 «{» [0,1) operator",
        "1 «  \"a\": 1, /* was:» [0,2) punctuation, [2,5) string, [5,6) operator, "
        "[6,7) punctuation, [7,8) number, [8,9) operator, [9,10) punctuation, "
        "[10,17) comment italic",
        "2 «  \"b\": 2,» [0,9) comment italic",
        "3 «  */ \"c\": 3» [0,4) comment italic, [4,5) punctuation, [5,8) string, "
        "[8,9) operator, [9,10) punctuation, [10,11) number",
        "4 «}» [0,1) operator"}},
      {"an opener in a string opens nothing",
       "{\"p\": \"/*\",\n\"b\": 2}",
       {"0 «{\"p\": \"/*\",» [0,1) operator, [1,4) string, [4,5) operator, [5,6) punctuation, "
        "[6,10) string, [10,11) operator",
        "1 «\"b\": 2}» [0,3) string, [3,4) operator, [4,5) punctuation, [5,6) number, "
        "[6,7) operator"}},
  };
  const DirectTokenizerState state = directState("json");
  for (const JsonCommentCase& c : cases) {
    Frame frame(c.text);
    EXPECT_EQ(describeAll(frame.all(state)), c.lines) << c.name;
    for (std::int64_t line = 0; line < frame.buffer.getLineCount(); ++line) {
      Frame view(c.text);
      const auto lines = describeAll(view.lines({line, line + 1}, state));
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], c.lines[static_cast<std::size_t>(line)]) << c.name;
    }
  }
}

struct OpenerEdit {
  const char* name;
  const char* inserted;
  // The two last lines' tokens afterwards; empty for as they were.
  std::vector<std::string> lastLines;
};

// A comment opener typed near the start of a long text colours the last lines as comment, one
// closed on its line does not, and once the opener goes the lines are coloured as before.
TEST(VisibleLines, AnOpenerTypedNearTheStartColoursTheLastLinesUntilItGoes) {
  std::string text = "let a = 1;\n";
  for (int i = 0; i < 5000; ++i)
    text += "let b = 2;\n";
  text += "b = 3;";
  const std::vector<OpenerEdit> edits = {
      {"an opener",
       "/*",
       {"5000 «let b = 2;» [0,10) comment italic", "5001 «b = 3;» [0,6) comment italic"}},
      {"a closed comment", "/* */", {}},
      {"an opener in a string", "'/*' + ", {}},
  };
  const DirectTokenizerState state = directState("typescript");
  for (const OpenerEdit& edit : edits) {
    Frame frame(text);
    const std::int64_t count = frame.buffer.getLineCount();
    const LineRange end{count - 2, count};
    // Rendering before the edit fills the cache with start states that the insertion then makes
    // out of date.
    const std::vector<std::string> plain = describeAll(frame.lines(end, state));
    const std::int64_t at = frame.buffer.getLineOffset(1);
    const auto length = static_cast<std::int64_t>(std::string_view(edit.inserted).size());
    frame.buffer.insert(at, edit.inserted);
    EXPECT_EQ(describeAll(frame.lines(end, state)), edit.lastLines.empty() ? plain : edit.lastLines)
        << edit.name;
    // Removes exactly the inserted bytes, so the lines must go back to their first colours
    // although the cache has just seen them as comment.
    frame.buffer.remove(at, length);
    EXPECT_EQ(describeAll(frame.lines(end, state)), plain) << edit.name;
  }
}

TEST(VisibleLines, ReadsTheModuleStateAsItStands) {
  // The module state is shared by the whole process, so another test may have changed it.
  resetViewModelDirectTokenizer();
  Frame frame("/* a\nb */ true");
  // Here {0, 1} is the list of line numbers itself, not a half-open range, so both lines are
  // rendered and index 1 exists.
  const VisibleLinesSource source{frame.buffer, {0, 1}, frame.gutter, darkTheme(), frame.provider};
  // Off at first: the line layout's plain lines.
  EXPECT_EQ(computeVisibleLines(source, frame.cache)[1].tokens.size(), 1u);
  setZorvaDirectTokens(1);
  setZorvaLanguageState("typescript");
  const auto lines = computeVisibleLines(source, frame.cache);
  EXPECT_EQ(lines[1].tokens.back(), (LineToken{5, 9, "#569cd6", FontStyle::Normal}));
  EXPECT_EQ(lines[1].tokens.front(), (LineToken{0, 4, "#6a9955", FontStyle::Italic}));
  resetViewModelDirectTokenizer();
}

}  // namespace
}  // namespace zanfo::editor

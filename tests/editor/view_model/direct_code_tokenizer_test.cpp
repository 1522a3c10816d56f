/*
 * Pins down how a line of code is split into coloured spans and how the block comment state passes
 * from one line to the next. Table rows feed a text and an incoming state to the tokenizer and
 * compare the spans, written as half-open byte ranges with a role, and the outgoing state. Further
 * tests check the keyword row of each language id, random lines, and the entry point that reads
 * shared language and theme settings. Those settings outlive a single call, so the test that
 * changes them resets them before and after.
 */
#include "editor/view_model/direct_code_tokenizer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/editor/support/direct_token_text.h"
#include "tests/editor/support/token_text.h"
#include "tests/support/random_seed.h"

namespace zanfo::editor {
namespace {

using testing::describeDirectTokens;
using testing::roleState;

struct CodeCase {
  const char* language;
  std::string text;
  int inBlockComment;
  const char* tokens;
  int endState;
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter, so it
// has to stay in the namespace of CodeCase.
void PrintTo(const CodeCase& c, std::ostream* out) {
  *out << c.language << " «" << c.text << "» from " << c.inBlockComment;
}

class DirectCodeRules : public ::testing::TestWithParam<CodeCase> {};

// The state is computed in two ways, by the full tokenizer and by the reading that yields only the
// state, and both must give the row's endState; otherwise the colours of later lines would depend
// on which one was used. Coverage is checked for non-empty text only, as an empty line has no
// spans.
TEST_P(DirectCodeRules, ColoursTheLineAndHandsOnItsState) {
  const CodeCase& c = GetParam();
  const DirectTokenizerState state = roleState(c.language);
  const DirectCodeLine line = directTokenizeCodeLine(c.text, c.inBlockComment, state);
  EXPECT_EQ(describeDirectTokens(line.tokens), c.tokens);
  EXPECT_EQ(line.endState, c.endState);
  EXPECT_EQ(directBlockCommentStateAfter(c.text, c.inBlockComment, state), c.endState);
  if (!c.text.empty()) {
    EXPECT_EQ(testing::coverageProblem(line.tokens, static_cast<std::int64_t>(c.text.size())), "");
  }
}

// One group per rule, in the order the tokenizer tries them.
INSTANTIATE_TEST_SUITE_P(
    LineComment, DirectCodeRules,
    ::testing::Values(
        CodeCase{"typescript", "x = 1 // note", 0,
                 "[0,1) variable, [1,2) punctuation, [2,3) operator, [3,4) punctuation, "
                 "[4,5) number, [5,6) punctuation, [6,13) comment italic",
                 0},
        // A "//" behind another operator character is operator text.
        CodeCase{"typescript", "a=//b", 0, "[0,1) variable, [1,4) operator, [4,5) variable", 0},
        CodeCase{"python", "# note", 0, "[0,6) comment italic", 0},
        CodeCase{"sql", "-- note", 0, "[0,7) comment italic", 0},
        CodeCase{"sql", "a--b", 0, "[0,1) variable, [1,4) comment italic", 0},
        // JSON has no line comment.
        CodeCase{"json", "// x", 0, "[0,2) operator, [2,3) punctuation, [3,4) variable", 0},
        // A line comment hides an opener behind it.
        CodeCase{"typescript", "// /* x", 0, "[0,7) comment italic", 0}));

INSTANTIATE_TEST_SUITE_P(
    BlockComment, DirectCodeRules,
    ::testing::Values(
        CodeCase{"typescript", "/* a */ b", 0,
                 "[0,7) comment italic, [7,8) punctuation, [8,9) variable", 0},
        CodeCase{"typescript", "/* open", 0, "[0,7) comment italic", 1},
        CodeCase{"typescript", "/*/", 0, "[0,3) comment italic", 1},
        CodeCase{"typescript", "no closer", 1, "[0,9) comment italic", 1},
        CodeCase{"typescript", "*/ x = 1", 1,
                 "[0,2) comment italic, [2,3) punctuation, [3,4) variable, [4,5) punctuation, "
                 "[5,6) operator, [6,7) punctuation, [7,8) number",
                 0},
        // Only the number 1 starts inside a comment.
        CodeCase{"typescript", "x */", 2, "[0,1) variable, [1,2) punctuation, [2,4) operator", 0},
        CodeCase{"typescript", "", 1, "", 1}, CodeCase{"typescript", "", 0, "", 0},
        // Comments do not nest: the first closer ends the comment.
        CodeCase{"typescript", "/* a /* b */ c", 0,
                 "[0,12) comment italic, [12,13) punctuation, [13,14) variable", 0},
        // A quote or a "//" inside a comment is comment text and hides no closer.
        CodeCase{"typescript", "/* it's */ x", 0,
                 "[0,10) comment italic, [10,11) punctuation, [11,12) variable", 0},
        CodeCase{"typescript", "it's done */ x", 1,
                 "[0,12) comment italic, [12,13) punctuation, [13,14) variable", 0},
        CodeCase{"typescript", "see // here */ y", 1,
                 "[0,14) comment italic, [14,15) punctuation, [15,16) variable", 0},
        // An opener behind another operator character is operator text and opens nothing.
        CodeCase{"typescript", "x =/* c", 0,
                 "[0,1) variable, [1,2) punctuation, [2,5) operator, [5,6) punctuation, "
                 "[6,7) variable",
                 0},
        // JSON carries a comment to the next line as any other language does.
        CodeCase{"json", "{ /* open", 0, "[0,1) operator, [1,2) punctuation, [2,9) comment italic",
                 1},
        CodeCase{"json", "still */ 1", 1, "[0,8) comment italic, [8,9) punctuation, [9,10) number",
                 0},
        // Python has no block comments: nothing carries to the next line.
        CodeCase{"python", "/* open", 0, "[0,7) comment italic", 0},
        CodeCase{"python", "still open", 1, "[0,10) comment italic", 0}));

INSTANTIATE_TEST_SUITE_P(
    Strings, DirectCodeRules,
    ::testing::Values(CodeCase{"typescript", R"('it\'s')", 0, "[0,7) string", 0},
                      CodeCase{"typescript", "\"abc", 0, "[0,4) string", 0},
                      // No token reaches past the line's end, not even after a last backslash.
                      CodeCase{"typescript", R"('ab\)", 0, "[0,4) string", 0},
                      CodeCase{"typescript", R"("\)", 0, "[0,2) string", 0},
                      CodeCase{"typescript", "\"/* x\" y", 0,
                               "[0,6) string, [6,7) punctuation, [7,8) variable", 0},
                      CodeCase{"typescript", "'/*' /*", 0,
                               "[0,4) string, [4,5) punctuation, [5,7) comment italic", 1}));

// The backslash in the first row is plain text, so the backtick behind it closes the span at 4.
// The "b" is then a word of its own, and the last backtick opens a span that ends with the line.
INSTANTIATE_TEST_SUITE_P(Backticks, DirectCodeRules,
                         ::testing::Values(
                             // A backslash escapes nothing between backticks.
                             CodeCase{"typescript", R"(`a\`b`)", 0,
                                      "[0,4) string, [4,5) variable, [5,6) string", 0},
                             CodeCase{"typescript", "`/*`", 0, "[0,4) string", 0}));

// A number ends at the first character its form does not accept, and the rest is tokenized afresh.
// "0b1012" gives "0b101" and then "2"; "1e-5" gives "1e", an operator and "5", as the sign is not
// part of the exponent. The prefix "0x" is a number even without digits, whereas "0o" is no
// prefix, so "0o17" gives "0" and the word "o17". Repeated dots are accepted, as "1.2.3" shows.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DirectCodeRules,
    ::testing::Values(
        CodeCase{"typescript", "0x1F_FF", 0, "[0,7) number", 0},
        CodeCase{"typescript", "0b1012", 0, "[0,5) number, [5,6) number", 0},
        CodeCase{"typescript", "1e-5", 0, "[0,2) number, [2,3) operator, [3,4) number", 0},
        CodeCase{"typescript", "1.2.3", 0, "[0,5) number", 0},
        CodeCase{"typescript", ".5", 0, "[0,2) number", 0},
        CodeCase{"typescript", "a 0", 0, "[0,1) variable, [1,2) punctuation, [2,3) number", 0},
        CodeCase{"typescript", "0xZZ", 0, "[0,2) number, [2,4) type", 0},
        CodeCase{"typescript", "x.5", 0, "[0,1) variable, [1,3) number", 0},
        CodeCase{"typescript", "0o17", 0, "[0,1) number, [1,4) variable", 0}));

// A word before "(" is a function even when capitalised. Spaces may stand between them but a tab
// may not, so "foo\t(" starts with a variable. "Map" is a type and a lone "A" a variable, yet the
// "T" in "Array<T>" is a type. A word after ": " is a type too, which is why the last branch of "a
// ? b : c" becomes one. Keywords are case-sensitive and belong to a language: sql gives bool for
// "true" but keyword for "TRUE", and python gives variable for "true".
INSTANTIATE_TEST_SUITE_P(
    Words, DirectCodeRules,
    ::testing::Values(
        CodeCase{"typescript", "foo(", 0, "[0,3) function, [3,4) operator", 0},
        CodeCase{"typescript", "foo  (", 0, "[0,3) function, [3,5) punctuation, [5,6) operator", 0},
        CodeCase{"typescript", "foo\t(", 0, "[0,3) variable, [3,4) punctuation, [4,5) operator", 0},
        CodeCase{"typescript", "Foo(", 0, "[0,3) function, [3,4) operator", 0},
        CodeCase{"typescript", "Map", 0, "[0,3) type", 0},
        CodeCase{"typescript", "A", 0, "[0,1) variable", 0},
        CodeCase{"typescript", "x: number", 0,
                 "[0,1) variable, [1,2) operator, [2,3) punctuation, [3,9) type", 0},
        CodeCase{"typescript", "Array<T>", 0,
                 "[0,5) type, [5,6) operator, [6,7) type, [7,8) operator", 0},
        CodeCase{"typescript", "a ? b : c", 0,
                 "[0,1) variable, [1,2) punctuation, [2,3) operator, [3,4) punctuation, "
                 "[4,5) variable, [5,6) punctuation, [6,7) operator, [7,8) punctuation, "
                 "[8,9) type",
                 0},
        CodeCase{"typescript", "_Private $el", 0,
                 "[0,8) variable, [8,9) punctuation, [9,12) variable", 0},
        CodeCase{"typescript", "true this self", 0,
                 "[0,4) bool, [4,5) punctuation, [5,9) keyword italic, [9,10) punctuation, "
                 "[10,14) variable",
                 0},
        CodeCase{"rust", "self Self", 0,
                 "[0,4) keyword italic, [4,5) punctuation, [5,9) keyword italic", 0},
        CodeCase{"sql", "true TRUE", 0, "[0,4) bool, [4,5) punctuation, [5,9) keyword", 0},
        CodeCase{"python", "True true", 0, "[0,4) bool, [4,5) punctuation, [5,9) variable", 0},
        CodeCase{"html", "true", 0, "[0,4) variable", 0},
        // Only whole words between bars: a prefix of a keyword is none.
        CodeCase{"json", "nul", 0, "[0,3) variable", 0},
        CodeCase{"markdown", "if", 0, "[0,2) variable", 0}));

// Some operator characters join into one span, as in "===", while brackets, dots, "?", ";", "@"
// and "#" each get their own. Whatever no other rule takes forms a punctuation run. Ranges count
// bytes, so the two-byte last letter of the accented word covers [3,5).
INSTANTIATE_TEST_SUITE_P(
    OperatorsPunctuationAndOtherRuns, DirectCodeRules,
    ::testing::Values(
        CodeCase{"typescript", "===", 0, "[0,3) operator", 0},
        CodeCase{"typescript", "?.", 0, "[0,1) operator, [1,2) operator", 0},
        CodeCase{"typescript", "...", 0, "[0,1) operator, [1,2) operator, [2,3) operator", 0},
        CodeCase{"typescript", "{}[]();@#", 0,
                 "[0,1) operator, [1,2) operator, [2,3) operator, [3,4) operator, "
                 "[4,5) operator, [5,6) operator, [6,7) operator, [7,8) operator, "
                 "[8,9) operator",
                 0},
        CodeCase{"typescript", "a  b", 0, "[0,1) variable, [1,3) punctuation, [3,4) variable", 0},
        CodeCase{"typescript", "caf\xc3\xa9", 0, "[0,3) variable, [3,5) punctuation", 0},
        CodeCase{"typescript", "\\\t x", 0, "[0,3) punctuation, [3,4) variable", 0}));

// The keyword text and line comment of every language id the host can set.
struct LanguageCase {
  // An absent id and an empty one are separate rows, though both must end with the fallback of no
  // keywords and "//".
  std::optional<std::string_view> id;
  std::string_view keywords;
  std::size_t wordCount;
  std::string_view lineComment;
};

// The keyword text is compared exactly, order and case included, because each word stands between
// bars and is matched whole. The count checks the parsed set against that text:
// "|true|false|null|" must give 3 words. Ids are case-sensitive, so "SQL" gets the same fallback
// as an unknown id.
TEST(DirectLanguageRows, EveryIdGetsItsKeywordTextAndLineComment) {
  const std::string_view typescript =
      "|import|export|from|const|let|var|function|return|if|else|for|while|do|switch|case|break|"
      "continue|new|this|class|extends|implements|interface|type|enum|namespace|module|declare|"
      "abstract|readonly|public|private|protected|static|async|await|try|catch|finally|throw|"
      "typeof|instanceof|in|of|as|is|keyof|void|null|undefined|true|false|default|yield|super|"
      "delete|";
  // The rows for c and cpp expect this same text, so a change to the rust keywords changes all
  // three languages.
  const std::string_view rust =
      "|fn|let|mut|const|static|struct|enum|impl|trait|pub|use|mod|crate|super|self|Self|where|"
      "if|else|match|loop|while|for|in|break|continue|return|as|ref|move|type|unsafe|extern|"
      "async|await|dyn|true|false|";
  const std::vector<LanguageCase> cases = {
      {"typescript", typescript, 56, "//"},
      {"javascript", typescript, 56, "//"},
      {"python",
       "|import|from|def|class|return|if|elif|else|for|while|break|continue|pass|raise|try|"
       "except|finally|with|as|lambda|yield|global|nonlocal|assert|del|in|not|and|or|is|True|"
       "False|None|async|await|print|self|",
       37, "#"},
      {"rust", rust, 38, "//"},
      {"c", rust, 38, "//"},
      {"cpp", rust, 38, "//"},
      {"go",
       "|package|import|func|return|var|const|type|struct|interface|map|chan|go|defer|select|"
       "case|default|if|else|for|range|switch|break|continue|fallthrough|goto|true|false|nil|"
       "make|new|len|cap|append|delete|copy|panic|recover|",
       37, "//"},
      {"java",
       "|import|package|class|interface|extends|implements|public|private|protected|static|"
       "final|abstract|void|int|long|double|float|boolean|char|byte|short|return|if|else|for|"
       "while|do|switch|case|break|continue|default|new|this|super|try|catch|finally|throw|"
       "throws|instanceof|enum|assert|synchronized|volatile|transient|native|null|true|false|",
       50, "//"},
      {"swift",
       "|import|class|struct|enum|protocol|extension|func|var|let|return|if|else|guard|switch|"
       "case|default|for|in|while|repeat|break|continue|fallthrough|do|try|catch|throw|throws|"
       "rethrows|public|private|internal|fileprivate|open|static|override|final|mutating|"
       "nonmutating|lazy|weak|unowned|self|Self|super|nil|true|false|as|is|init|deinit|"
       "typealias|associatedtype|where|async|await|",
       57, "//"},
      {"shell",
       "|if|then|else|elif|fi|for|while|do|done|case|esac|in|function|return|local|export|"
       "readonly|declare|typeset|unset|shift|exit|echo|printf|read|test|set|source|eval|exec|"
       "true|false|cd|pwd|pushd|popd|",
       36, "#"},
      {"ruby",
       "|def|class|module|end|if|elsif|else|unless|while|until|for|do|begin|rescue|ensure|"
       "raise|return|yield|require|require_relative|include|extend|attr_reader|attr_writer|"
       "attr_accessor|self|super|nil|true|false|and|or|not|puts|print|p|lambda|proc|new|",
       39, "#"},
      {"php",
       "|function|class|interface|trait|extends|implements|public|private|protected|static|"
       "abstract|final|return|if|else|elseif|for|foreach|while|do|switch|case|break|continue|"
       "default|match|new|echo|print|var|const|use|namespace|try|catch|finally|throw|null|true|"
       "false|array|list|isset|unset|empty|",
       45, "//"},
      {"json", "|true|false|null|", 3, ""},
      {"yaml", "|true|false|null|yes|no|on|off|", 7, "#"},
      {"toml", "|true|false|", 2, "#"},
      {"html", "|doctype|html|head|body|div|span|script|style|link|meta|", 10, ""},
      {"css", "|import|media|keyframes|font-face|supports|charset|", 6, ""},
      {"xml", "|xml|xmlns|version|encoding|standalone|", 5, ""},
      {"sql",
       "|select|SELECT|from|FROM|where|WHERE|insert|INSERT|into|INTO|update|UPDATE|set|SET|"
       "delete|DELETE|create|CREATE|table|TABLE|drop|DROP|alter|ALTER|join|JOIN|left|LEFT|"
       "right|RIGHT|inner|INNER|outer|OUTER|on|ON|as|AS|and|AND|or|OR|not|NOT|null|NULL|is|IS|"
       "in|IN|order|ORDER|by|BY|group|GROUP|having|HAVING|limit|LIMIT|values|VALUES|true|TRUE|"
       "false|FALSE|begin|BEGIN|end|END|",
       70, "--"},
      {"markdown", "", 0, "//"},
      {"SQL", "", 0, "//"},
      {"", "", 0, "//"},
      {std::nullopt, "", 0, "//"},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(std::string(c.id.value_or("(none)")));
    const DirectLanguageRow row = directLanguageRow(c.id);
    EXPECT_EQ(row.keywords, c.keywords);
    EXPECT_EQ(row.keywordSet->words().size(), c.wordCount);
    EXPECT_EQ(row.lineComment, c.lineComment);

    // Every word of the text is coloured as a keyword, and the line comment as a comment.
    const DirectTokenizerState state = roleState(c.id);
    for (const std::string& word : row.keywordSet->words()) {
      // "font-face" can never be one word of a line.
      if (word.find('-') != std::string::npos) continue;
      const auto tokens = directTokenizeCodeLine(word, 0, state).tokens;
      ASSERT_EQ(tokens.size(), 1u) << word;
      // The test is for "not a variable" rather than for "keyword", since some words of the text
      // have a colour of their own: "true" is a bool.
      EXPECT_NE(testing::roleOf(tokens[0].color), "variable") << word;
    }
    if (!c.lineComment.empty()) {
      // The leading "x " shows that the marker is also found in the middle of a line. With "//"
      // the line has 6 bytes, so the comment is [2,6); with "#" it has 5 and the comment is [2,5).
      const std::string line = "x " + std::string(c.lineComment) + " y";
      EXPECT_EQ(describeDirectTokens(directTokenizeCodeLine(line, 0, state).tokens),
                "[0,1) variable, [1,2) punctuation, [2," + std::to_string(line.size()) +
                    ") comment italic");
    }
  }
}

// Random lines built from the bytes the rules look at: the spans always cover the line, and the
// state-only reading always hands on what the spans show.
TEST(DirectCodeTokenizerProperty, SpansCoverEveryLineAndTheStateFollowsThem) {
  // The seed fixes the whole sequence of lines, so it is put into the trace of every failure to
  // make that run repeatable.
  const unsigned seed = testsupport::randomSeedForRun();
  SCOPED_TRACE(::testing::Message() << "ZANFO_TEST_SEED=" << seed);
  std::mt19937 random(seed);
  // The literal is split after "\xa9" because a hex escape takes in all hex digits that follow,
  // and "A" and "b" would become part of it. The two bytes of the accented letter are drawn
  // separately, so lines may also hold broken UTF-8, which the spans must still cover.
  const std::string alphabet =
      "/*'\"`\\#-=x0.e_( \t\xc3\xa9"
      "Ab:<";
  for (const char* language : {"typescript", "python", "sql", "json"}) {
    const DirectTokenizerState state = roleState(language);
    for (int round = 0; round < 3000; ++round) {
      std::string line;
      const int length = static_cast<int>(random() % 24);
      for (int i = 0; i < length; ++i)
        line += alphabet[random() % alphabet.size()];
      // Half of the possible starts lie inside a comment, so closers without an opener are
      // exercised as well.
      const int start = static_cast<int>(random() % 2);
      const DirectCodeLine code = directTokenizeCodeLine(line, start, state);
      ASSERT_EQ(testing::coverageProblem(code.tokens, static_cast<std::int64_t>(line.size())), "")
          << language << " «" << line << "» from " << start;
      ASSERT_EQ(directBlockCommentStateAfter(line, start, state), code.endState)
          << language << " «" << line << "» from " << start;
      // A line that hands on 1 ends in a comment span.
      if (code.endState == 1 && !line.empty()) {
        // An empty line can hand on 1 without any span and is therefore excluded by the condition.
        // For other lines the check has to come before back(), which is undefined on an empty
        // vector.
        ASSERT_FALSE(code.tokens.empty());
        EXPECT_EQ(testing::roleOf(code.tokens.back().color), "comment") << "«" << line << "»";
      }
    }
  }
}

// directTokenizeLine() gets no state argument and reads what the setters left behind. One text
// shows both settings at work: with the defaults "// c" is a single comment span, while after
// "json" the "//" is an operator and "true" gets a colour different from that of the word "c". The
// second theme replaces the colour values.
TEST(DirectCodeTokenizer, ReadsTheStateAsItStands) {
  resetViewModelDirectTokenizer();
  // Before any setter: no keywords, "//" and the dark palette.
  EXPECT_EQ(describeDirectTokens(directTokenizeLine("true // c", 0)),
            "[0,4) #9cdcfe, [4,5) #d4d4d4, [5,9) #6a9955 italic");
  setZorvaLanguageState("json");
  setZorvaTokenTheme(1);
  EXPECT_EQ(describeDirectTokens(directTokenizeLine("true // c", 0)),
            "[0,4) #0000FF, [4,5) #333333, [5,7) #000000, [7,8) #333333, [8,9) #001080");
  // The settings are shared by the process, so without this reset later tests would start with
  // json and the other palette.
  resetViewModelDirectTokenizer();
}

}  // namespace
}  // namespace zanfo::editor

/*
 * Pins down how one line of code is cut into coloured tokens in several languages, and the
 * block-comment depth it hands to the next line. Most tests feed a table of cases through
 * tokensOf, which returns the tokens as text, so a whole line is compared in one string. Lines
 * that start inside a comment go through tokensInsideComment, or through a parsed text when the
 * depth has to be greater than one. The last test calls tokenizeCodeLine itself, because the depth
 * is not part of that text.
 */
#include "editor/core/tokenizer/code_line_tokenizer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/editor/core/tokenizer/tokenizer_test_support.h"

namespace zanfo::editor {
namespace {

using testing::tokensInsideComment;
using testing::tokensOf;

struct LineCase {
  std::string language;
  std::string line;
  // Tokens in line order as "[start,end) kind", with the end exclusive and " italic" added where
  // the style has it. Positions count bytes, not characters: the two bytes of "\xC3\xA9" are
  // [0,2).
  std::string expected;
};

void expectTokens(const LineCase& c) {
  // Every case of a table fails at the same EXPECT_EQ, so the trace is what tells which language
  // and line went wrong.
  SCOPED_TRACE(c.language + " |" + c.line + "|");
  EXPECT_EQ(tokensOf(c.language, c.line), c.expected);
}

TEST(CodeLineTokenizer, CommentsStringsAndNumbers) {
  // Number cases turn on where the run stops. In "0b1012" the binary digits end before the 2,
  // which starts a number of its own. The sign in "1e-5" is an operator, so that text gives three
  // tokens. Suffix letters count in Rust only among these cases: "10usize" gives the number "10u"
  // and the word "size", while "10u32" in TypeScript breaks right after the digits.
  const LineCase cases[] = {
      {"typescript", "x = 1; // note",
       "[0,1) variableName, [1,2) foreground, [2,3) operator, [3,4) foreground, [4,5) number, "
       "[5,6) punctuation, [6,7) foreground, [7,14) comment italic"},
      {"typescript", "    // note", "[0,4) foreground, [4,11) comment italic"},
      {"typescript", "/* a */ b", "[0,7) comment italic, [7,8) foreground, [8,9) variableName"},
      {"rust", "/*/", "[0,3) comment italic"},
      {"python", "/*/ x", "[0,5) comment italic"},
      {"python", "x = 1 # c",
       "[0,1) variableName, [1,2) foreground, [2,3) operator, [3,4) foreground, [4,5) number, "
       "[5,6) foreground, [6,9) comment italic"},
      {"sql", "a -- b", "[0,1) variableName, [1,2) foreground, [2,6) comment italic"},
      {"typescript", "'it\\'s'", "[0,7) string"},
      {"typescript", "'abc", "[0,4) string"},
      {"typescript", "'a\\", "[0,3) string"},
      {"typescript", "\"a\\\"b\" c", "[0,6) string, [6,7) foreground, [7,8) variableName"},
      {"typescript", "`a\\`", "[0,4) string"},
      {"typescript", "`a` + 'b'",
       "[0,3) string, [3,4) foreground, [4,5) operator, [5,6) foreground, [6,9) string"},
      {"typescript", "0x1F_", "[0,5) number"},
      {"typescript", "0b1012", "[0,5) number, [5,6) number"},
      {"typescript", "0o178", "[0,4) number, [4,5) number"},
      {"typescript", "0XfF 0B1 0O7",
       "[0,4) number, [4,5) foreground, [5,8) number, "
       "[8,9) foreground, [9,12) number"},
      {"rust", "0x1Fu8", "[0,6) number"},
      {"rust", "1.5f64 2i", "[0,6) number, [6,7) foreground, [7,9) number"},
      {"rust", "10usize", "[0,3) number, [3,7) variableName"},
      {"typescript", "10u32", "[0,2) number, [2,5) variableName"},
      {"typescript", "1e-5", "[0,2) number, [2,3) operator, [3,4) number"},
      {"typescript", "1.2.3e4_5", "[0,9) number"},
      {"typescript", ".5", "[0,2) number"},
      {"typescript", "a.b", "[0,1) variableName, [1,2) punctuation, [2,3) variableName"},
  };
  for (const LineCase& c : cases)
    expectTokens(c);
}

// What surrounds a word decides its kind when it is no keyword. A "(" directly after it or past a
// space makes it a function name, but a tab in between does not. A word after ": " or "< " is a
// type name, and so is a capitalised word of several letters, though a lone "A" is a variable.
TEST(CodeLineTokenizer, WordsByKindAndPosition) {
  // Keywords win over position, so Python's "print(" stays a keyword. SQL matches all-lower and
  // all-upper spellings: "Select" falls back to the capital-letter rule and "sElect" to a plain
  // variable. In YAML and TOML ordinary words are foreground, and they are not merged with a
  // foreground space beside them.
  const LineCase cases[] = {
      {"typescript", "Foo", "[0,3) typeName"},
      {"typescript", "A", "[0,1) variableName"},
      {"typescript", "Foo(", "[0,3) functionName, [3,4) punctuation"},
      {"typescript", "foo (x)",
       "[0,3) functionName, [3,4) foreground, [4,5) punctuation, [5,6) variableName, "
       "[6,7) punctuation"},
      {"typescript", "foo\t(x)",
       "[0,3) variableName, [3,4) foreground, [4,5) punctuation, [5,6) variableName, "
       "[6,7) punctuation"},
      {"typescript", "x: number",
       "[0,1) variableName, [1,2) operator, [2,3) foreground, [3,9) typeName"},
      {"typescript", "a < b",
       "[0,1) variableName, [1,2) foreground, [2,3) operator, [3,4) foreground, [4,5) typeName"},
      {"typescript", "if (this) return",
       "[0,2) keyword, [2,3) foreground, [3,4) punctuation, [4,8) keyword italic, "
       "[8,9) punctuation, [9,10) foreground, [10,16) keyword"},
      {"javascript", "null undefined true",
       "[0,4) keyword, [4,5) foreground, [5,14) keyword, [14,15) foreground, [15,19) bool"},
      {"typescript", "$el _x9", "[0,3) variableName, [3,4) foreground, [4,7) variableName"},
      {"python", "print(x)",
       "[0,5) keyword, [5,6) punctuation, [6,7) variableName, [7,8) punctuation"},
      {"python", "self", "[0,4) keyword italic"},
      {"python", "True None", "[0,4) bool, [4,5) foreground, [5,9) keyword"},
      {"rust", "Self super", "[0,4) keyword italic, [4,5) foreground, [5,10) keyword italic"},
      {"c", "fn int", "[0,2) keyword, [2,3) foreground, [3,6) variableName"},
      {"sql", "select SELECT Select sElect",
       "[0,6) keyword, [6,7) foreground, [7,13) keyword, [13,14) foreground, [14,20) typeName, "
       "[20,21) foreground, [21,27) variableName"},
      {"yaml", "name: value",
       "[0,4) foreground, [4,5) operator, [5,6) foreground, [6,11) foreground"},
      {"yaml", "on", "[0,2) keyword"},
      {"toml", "Key(x)",
       "[0,3) foreground, [3,4) punctuation, [4,5) foreground, [5,6) punctuation"},
      {"xml", "xmlns encoding", "[0,5) keyword, [5,6) foreground, [6,14) keyword"},
      {"json", "true null", "[0,4) bool, [4,5) foreground, [5,9) keyword"},
      {"unknown", "fn true", "[0,2) variableName, [2,3) foreground, [3,7) variableName"},
  };
  for (const LineCase& c : cases)
    expectTokens(c);
}

TEST(CodeLineTokenizer, OperatorsPunctuationAndOtherBytes) {
  const LineCase cases[] = {
      {"typescript", "((", "[0,1) punctuation, [1,2) punctuation"},
      {"typescript", "!==", "[0,3) operator"},
      {"typescript", "a=>b&&c",
       "[0,1) variableName, [1,3) operator, [3,4) variableName, "
       "[4,6) operator, [6,7) variableName"},
      {"typescript", "@x #y",
       "[0,1) punctuation, [1,2) variableName, [2,3) foreground, "
       "[3,4) punctuation, [4,5) variableName"},
      {"typescript", "\xC3\xA9", "[0,2) foreground"},
      {"typescript", "a \\ \xE2\x82\xAC b",
       "[0,1) variableName, [1,8) foreground, [8,9) variableName"},
      {"json", "{\"a\": [1, -2.5]}",
       "[0,1) punctuation, [1,4) string, [4,5) operator, [5,6) foreground, [6,7) punctuation, "
       "[7,8) number, [8,9) punctuation, [9,10) foreground, [10,11) operator, [11,14) number, "
       "[14,15) punctuation, [15,16) punctuation"},
  };
  for (const LineCase& c : cases)
    expectTokens(c);
}

// Where a mark is not the language's own, its bytes fall back to their usual kind: "//" is an
// operator in JSON, HTML and Ruby, and "#" is punctuation in CSS. The Go case checks that a mark
// inside a string does not start a comment.
TEST(CodeLineTokenizer, LineCommentsAreFoundOnlyWhereTheLanguageHasThem) {
  const LineCase cases[] = {
      {"json", "1 // 2",
       "[0,1) number, [1,2) foreground, [2,4) operator, [4,5) foreground, [5,6) number"},
      {"css", "# x", "[0,1) punctuation, [1,2) foreground, [2,3) variableName"},
      {"html", "a//b", "[0,1) variableName, [1,3) operator, [3,4) variableName"},
      {"shell", "echo $x # done",
       "[0,4) keyword, [4,5) foreground, [5,7) variableName, [7,8) foreground, "
       "[8,14) comment italic"},
      {"ruby", "x // 2 # c",
       "[0,1) variableName, [1,2) foreground, [2,4) operator, "
       "[4,5) foreground, [5,6) number, [6,7) foreground, "
       "[7,10) comment italic"},
      {"go", "\"a // b\" // c", "[0,8) string, [8,9) foreground, [9,13) comment italic"},
  };
  for (const LineCase& c : cases)
    expectTokens(c);
}

// A comment mark right after an operator still starts the comment: the operator run stops
// where the mark begins.
TEST(CodeLineTokenizer, CommentAfterAnOperatorIsStillAComment) {
  const LineCase cases[] = {
      {"typescript", "x =// c",
       "[0,1) variableName, [1,2) foreground, [2,3) operator, [3,7) comment italic"},
      {"sql", "a=-- c", "[0,1) variableName, [1,2) operator, [2,6) comment italic"},
      {"typescript", "x=/* c */y",
       "[0,1) variableName, [1,2) operator, [2,9) comment italic, [9,10) variableName"},
      {"typescript", "a+=//", "[0,1) variableName, [1,3) operator, [3,5) comment italic"},
      // "*/" is read as a pair, as the block-depth scan reads it: "*/*" opens nothing.
      {"typescript", "a */* b",
       "[0,1) variableName, [1,2) foreground, [2,5) operator, [5,6) foreground, "
       "[6,7) variableName"},
      {"typescript", "a *//b",
       "[0,1) variableName, [1,2) foreground, [2,5) operator, "
       "[5,6) variableName"},
      {"typescript", "a *///b",
       "[0,1) variableName, [1,2) foreground, [2,4) operator, "
       "[4,7) comment italic"},
  };
  for (const LineCase& c : cases)
    expectTokens(c);
}

TEST(CodeLineTokenizer, LinesThatBeginInsideABlockComment) {
  EXPECT_EQ(tokensInsideComment("typescript", "end */ x"),
            "[0,6) comment italic, [6,7) foreground, [7,8) variableName");
  EXPECT_EQ(tokensInsideComment("typescript", "still open"), "[0,10) comment italic");
  // Inside a comment a quote or a line-comment mark is comment text: neither hides the closer.
  EXPECT_EQ(tokensInsideComment("typescript", "don't */ x"),
            "[0,8) comment italic, [8,9) foreground, [9,10) variableName");
  EXPECT_EQ(tokensInsideComment("typescript", "a // b */ c"),
            "[0,9) comment italic, [9,10) foreground, [10,11) variableName");
  // The first quote is comment text, but the second comes after the closer and is code again. It
  // opens a string that nothing closes, so the string runs to the line end at 6.
  EXPECT_EQ(tokensInsideComment("typescript", "\"*/\" x"), "[0,3) comment italic, [3,6) string");
  // Nested comments need a closer each.
  EXPECT_EQ(tokensInsideComment("rust", "/* */ x */ y"),
            "[0,10) comment italic, [10,11) foreground, [11,12) variableName");
  // The first line leaves two comments open, so this line starts at depth 2. Its first closer
  // brings that to 1 and the second, ending at 7, to 0.
  EXPECT_EQ(testing::ParsedText("rust", "/* /*\n*/ x */ y").line(1),
            "[0,7) comment italic, [7,8) foreground, [8,9) variableName");
  // Python has no block comments: an opener on an earlier line leaves later lines as code.
  EXPECT_EQ(tokensInsideComment("python", "x */"),
            "[0,1) variableName, [1,2) foreground, "
            "[2,4) operator");
}

// Openers nest even in TypeScript, so these results match the depth table instead of the
// language's own grammar.
TEST(CodeLineTokenizer, NestedOpenersOnOneLineKeepTheCommentOpen) {
  // The depth goes 1, 2, 1, so the "x" is still inside the comment.
  EXPECT_EQ(tokensOf("typescript", "/* /* */ x"), "[0,10) comment italic");
  EXPECT_EQ(tokensOf("typescript", "/* /* */ */ x"),
            "[0,11) comment italic, [11,12) foreground, [12,13) variableName");
}

// Each line ends where a rule would like to read one more byte: after a backslash, a number prefix
// or a suffix letter. The last token must still end exactly at the line length, as the backslash
// ending a four-byte string gives [0,4) and not [0,5).
TEST(CodeLineTokenizer, NoTokenReachesPastTheLineEnd) {
  const LineCase cases[] = {
      {"typescript", "\"ab\\", "[0,4) string"},
      {"typescript", "x '\\", "[0,1) variableName, [1,2) foreground, [2,4) string"},
      {"typescript", "/*", "[0,2) comment italic"},
      {"typescript", "0x", "[0,2) number"},
      {"rust", "1u", "[0,2) number"},
  };
  for (const LineCase& c : cases)
    expectTokens(c);
}

// The caller supplies the depth at the line start, and endDepth is what it must pass in for the
// following line.
TEST(CodeLineTokenizer, ReportsTheDepthItLeavesToTheNextLine) {
  // The lookup result is used without a check, so "rust" has to remain an id that the language
  // table knows.
  const auto& rust = *findLanguageRow("rust");
  const CodeLineSyntax syntax{"rust", *rust.keywords, rust.lineComment};
  const auto& theme = testing::kindTheme();
  EXPECT_EQ(tokenizeCodeLine("a /* b", syntax, 0, theme).endDepth, 1u);
  // Starting from 1, the closer brings the depth to 0 and the two openers raise it to 2.
  EXPECT_EQ(tokenizeCodeLine("*/ a /* /*", syntax, 1, theme).endDepth, 2u);
  // A line without delimiters must pass on the whole depth, not just the fact that a comment is
  // open.
  EXPECT_EQ(tokenizeCodeLine("x", syntax, 3, theme).endDepth, 3u);
  // Here and in the next check the opener is hidden, by a line comment and by a string, so the
  // depth stays 0.
  EXPECT_EQ(tokenizeCodeLine("// /*", syntax, 0, theme).endDepth, 0u);
  EXPECT_EQ(tokenizeCodeLine("'/*'", syntax, 0, theme).endDepth, 0u);
}

}  // namespace
}  // namespace zanfo::editor

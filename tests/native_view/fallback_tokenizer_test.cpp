/*
 * Checks how the fallback tokenizer cuts a single line into coloured tokens. Each table row pairs
 * a line with the pieces expected from it. spans_of runs tokenize_line, turns each token's colour
 * back into a kind letter through kind_of and cuts its text out of the line by byte offsets, so
 * rows can be written as plain text.
 */
#include "native_view/src/tokenizer/fallback_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zanfo::native_view::tokenizer {
namespace {

// A token written as its text and kind letter: s string, c comment, n number, k keyword, f call,
// t capitalised, i identifier, o operator or any other byte.
struct Span {
  std::string text;
  char kind;
  friend bool operator==(const Span&, const Span&) = default;
};

// GoogleTest finds this by argument type and uses it in failure messages, where a span shows as
// its kind letter and quoted text.
void PrintTo(const Span& s, std::ostream* os) {
  *os << s.kind << ":" << testing::PrintToString(s.text);
}

// Works backwards from the colour. An unknown colour, or the comment colour without italics, gives
// '?', which no table row expects, so the row fails.
char kind_of(const RenderToken& token) {
  if (token.c == "#ce9178") return 's';
  if (token.c == "#6a9955") return token.st == "italic" ? 'c' : '?';
  if (token.c == "#b5cea8") return 'n';
  if (token.c == "#569cd6") return 'k';
  if (token.c == "#dcdcaa") return 'f';
  if (token.c == "#4ec9b0") return 't';
  if (token.c == "#9cdcfe") return 'i';
  if (token.c == "#d4d4d4") return 'o';
  return '?';
}

// Also checks that the tokens cover the line without gaps and that only comments are italic.
std::vector<Span> spans_of(const std::string& line) {
  std::vector<Span> spans;
  std::uint64_t at = 0;
  for (const RenderToken& token : tokenize_line(line)) {
    EXPECT_EQ(token.s, at) << "gap or overlap in " << line;
    EXPECT_EQ(token.st, kind_of(token) == 'c' ? "italic" : "normal");
    spans.push_back({line.substr(token.s, token.e - token.s), kind_of(token)});
    at = token.e;
  }
  // Catches a tail left without a token; for an empty line both sides are 0.
  EXPECT_EQ(at, line.size());
  return spans;
}

struct TokenizerCase {
  std::string line;
  std::vector<Span> spans;
};

void PrintTo(const TokenizerCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.line);
}

class FallbackTokenizer : public testing::TestWithParam<TokenizerCase> {};

TEST_P(FallbackTokenizer, ColoursEveryByte) {
  EXPECT_EQ(spans_of(GetParam().line), GetParam().spans);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FallbackTokenizer,
    testing::Values(
        TokenizerCase{"", {}}, TokenizerCase{" ", {{" ", 'o'}}},
        TokenizerCase{"const x = foo(1);",
                      {{"const", 'k'},
                       {" ", 'o'},
                       {"x", 'i'},
                       {" ", 'o'},
                       {"=", 'o'},
                       {" ", 'o'},
                       {"foo", 'f'},
                       {"(", 'o'},
                       {"1", 'n'},
                       {")", 'o'},
                       {";", 'o'}}},
        TokenizerCase{"foo (", {{"foo", 'f'}, {" ", 'o'}, {"(", 'o'}}},
        TokenizerCase{"foo\t(", {{"foo", 'i'}, {"\t", 'o'}, {"(", 'o'}}},
        TokenizerCase{"Foo(", {{"Foo", 'f'}, {"(", 'o'}}},
        TokenizerCase{"A AB", {{"A", 'i'}, {" ", 'o'}, {"AB", 't'}}},
        TokenizerCase{"if (", {{"if", 'k'}, {" ", 'o'}, {"(", 'o'}}},
        TokenizerCase{R"('a\'b' x)", {{R"('a\'b')", 's'}, {" ", 'o'}, {"x", 'i'}}},
        TokenizerCase{R"("abc)", {{R"("abc)", 's'}}}, TokenizerCase{R"("a\)", {{R"("a\)", 's'}}},
        TokenizerCase{R"("a'b" `c`)", {{R"("a'b")", 's'}, {" ", 'o'}, {"`c`", 's'}}},
        TokenizerCase{"a /* b */ c",
                      {{"a", 'i'}, {" ", 'o'}, {"/* b */", 'c'}, {" ", 'o'}, {"c", 'i'}}},
        TokenizerCase{"a /* b", {{"a", 'i'}, {" ", 'o'}, {"/* b", 'c'}}},
        TokenizerCase{"/*/ x */", {{"/*/ x */", 'c'}}},
        TokenizerCase{"x // y", {{"x", 'i'}, {" ", 'o'}, {"// y", 'c'}}},
        TokenizerCase{"+// y", {{"+//", 'o'}, {" ", 'o'}, {"y", 'i'}}},
        TokenizerCase{"a/", {{"a", 'i'}, {"/", 'o'}}},
        TokenizerCase{".5 0x1F 1_000.5",
                      {{".5", 'n'}, {" ", 'o'}, {"0x1F", 'n'}, {" ", 'o'}, {"1_000.5", 'n'}}},
        TokenizerCase{"1e-5", {{"1e", 'n'}, {"-", 'o'}, {"5", 'n'}}},
        TokenizerCase{".", {{".", 'o'}}},
        TokenizerCase{"na\xc3\xafve", {{"na", 'i'}, {"\xc3", 'o'}, {"\xaf", 'o'}, {"ve", 'i'}}},
        TokenizerCase{"$_a1 _", {{"$_a1", 'i'}, {" ", 'o'}, {"_", 'i'}}},
        TokenizerCase{"delete deleted", {{"delete", 'k'}, {" ", 'o'}, {"deleted", 'i'}}},
        TokenizerCase{
            "#{}@\\\x7f",
            {{"#", 'o'}, {"{", 'o'}, {"}", 'o'}, {"@", 'o'}, {"\\", 'o'}, {"\x7f", 'o'}}}));

// Each of the two bytes of the first character gets its own token, so "=" is the third token and
// covers 2 to 3, where counting characters would give 1 to 2.
TEST(FallbackTokenizerOffsets, AreBytes) {
  const auto tokens = tokenize_line("\xc3\xa9=1");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[2].s, 2u);
  EXPECT_EQ(tokens[2].e, 3u);
}

}  // namespace
}  // namespace zanfo::native_view::tokenizer

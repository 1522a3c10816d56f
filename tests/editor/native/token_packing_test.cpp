/*
 * Checks the text that packTokens writes for one line's tokens, both against literal strings and
 * by reading it back with the native view's own parser. An entry holds the start, the end, the
 * colour without its leading '#' and a style digit, separated by commas and closed by a bar. The
 * table pins the exact output for a token list and a line length. The later tests pass packed text
 * to parse_packed_tokens and look at what comes back, two of them with tokens from the real JSON
 * and Markdown tokenizers.
 */
#include "editor/native/token_packing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/core/tokenizer/markdown_line_tokenizer.h"
#include "native_view/src/text_renderer/packed_tokens.h"
#include "tests/editor/support/token_text.h"

namespace zanfo::editor::native {
namespace {

using native_view::RenderToken;
using native_view::text_renderer::parse_packed_tokens;

LineToken styledToken(std::int64_t start, std::int64_t end, std::string color,
                      FontStyle style = FontStyle::Normal) {
  return LineToken{start, end, std::move(color), style};
}

// One row of the table. The line length is given apart from the tokens, so that a row can place
// tokens across or beyond the line's end.
struct PackCase {
  std::string name;
  std::vector<LineToken> tokens;
  std::int64_t lineLength;
  std::string packed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PackCase. Without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const PackCase& c, std::ostream* os) {
  *os << c.name;
}

class PackingTable : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackingTable, WritesOneEntryPerTokenInListOrder) {
  const PackCase& c = GetParam();
  EXPECT_EQ(packTokens(c.tokens, c.lineLength), c.packed);
}

// A negative start has two meanings in these rows: the pair -1,-1 is the background token and is
// kept as it is, while any other span is cut to the line, so -3 to 2 becomes 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Table, PackingTable,
    ::testing::Values(
        PackCase{"no tokens", {}, 10, ""},
        PackCase{"two tokens, the last entry ends with a bar too",
                 {styledToken(0, 5, "#569cd6"), styledToken(6, 9, "#9cdcfe", FontStyle::Italic)},
                 9,
                 "0,5,569cd6,0|6,9,9cdcfe,1|"},
        PackCase{"a colour without # stays, ## loses one",
                 {styledToken(0, 1, "abcdef"), styledToken(1, 2, "##123456")},
                 2,
                 "0,1,abcdef,0|1,2,#123456,0|"},
        PackCase{"out of order and overlapping tokens keep their order",
                 {styledToken(4, 6, "#000004"), styledToken(0, 5, "#000001"),
                  styledToken(2, 3, "#000002")},
                 6,
                 "4,6,000004,0|0,5,000001,0|2,3,000002,0|"},
        PackCase{"a token past the end is cut there",
                 {styledToken(0, 3, "#aaaaaa"), styledToken(3, 40, "#bbbbbb")},
                 5,
                 "0,3,aaaaaa,0|3,5,bbbbbb,0|"},
        PackCase{"a token that starts at or past the end is left out",
                 {styledToken(5, 8, "#aaaaaa"), styledToken(9, 12, "#bbbbbb"),
                  styledToken(0, 1, "#cccccc")},
                 5,
                 "0,1,cccccc,0|"},
        PackCase{"an empty line keeps no span", {styledToken(0, 1, "#aaaaaa")}, 0, ""},
        PackCase{"a start before the line is cut to 0, an empty or reversed span is left out",
                 {styledToken(-3, 2, "#aaaaaa"), styledToken(2, 2, "#bbbbbb"),
                  styledToken(4, 3, "#cccccc")},
                 5,
                 "0,2,aaaaaa,0|"},
        PackCase{"the code-block background token stays as it is",
                 {styledToken(-1, -1, "#2a2d2e"), styledToken(0, 3, "#cccccc")},
                 3,
                 "-1,-1,2a2d2e,0|0,3,cccccc,0|"},
        PackCase{"a colour holding a separator is cut there, later entries stay whole",
                 {styledToken(0, 1, "#ab,cd|ef", FontStyle::Bold), styledToken(1, 2, "#123456")},
                 2,
                 "0,1,ab,2|1,2,123456,0|"},
        PackCase{"columns beyond 32 bits",
                 {styledToken(4'294'967'296, 4'294'967'300, "#aaaaaa")},
                 5'000'000'000,
                 "4294967296,4294967300,aaaaaa,0|"}),
    [](const ::testing::TestParamInfo<PackCase>& info) {
      // The row names hold spaces and commas, which GoogleTest does not accept in a test name, so
      // the index is used: the first row is case0. A row added in the middle renumbers those after
      // it.
      return "case" + std::to_string(info.index);
    });

struct StyleCase {
  FontStyle style;
  char digit;
  std::string nativeStyle;
};

TEST(Packing, EveryStyleHasTheDigitTheNativeViewReadsBack) {
  const std::vector<StyleCase> styles = {
      {FontStyle::Normal, '0', "normal"},
      {FontStyle::Italic, '1', "italic"},
      {FontStyle::Bold, '2', "bold"},
      // The native view has no bold italic: it draws bold.
      {FontStyle::BoldItalic, '2', "bold"},
      {FontStyle::HeadingLg, '3', "heading-lg"},
      {FontStyle::HeadingMd, '4', "heading-md"},
  };
  for (const StyleCase& c : styles) {
    SCOPED_TRACE(std::string(fontStyleName(c.style)));
    // The token ends exactly at the line length of 4, so nothing is cut and the columns must come
    // back as given.
    const std::string packed = packTokens(std::vector{styledToken(1, 4, "#a1b2c3", c.style)}, 4);
    EXPECT_EQ(packed, std::string("1,4,a1b2c3,") + c.digit + "|");
    const auto read = parse_packed_tokens(packed);
    // An assertion rather than an expectation, since the next line indexes the list and must not
    // run on an empty one.
    ASSERT_EQ(read.tokens.size(), 1u);
    // The '#' is absent from the packed text and put back on reading: "1,4,a1b2c3,1|" gives the
    // colour "#a1b2c3" and the style "italic".
    EXPECT_EQ(read.tokens[0], (RenderToken{1, 4, "#a1b2c3", c.nativeStyle}));
    EXPECT_FALSE(read.background);
  }
}

TEST(Packing, AppendsToWhatIsThere) {
  std::string out = "BG:2a2d2e|";
  // No separator is needed between the old text and the new entry, because the old text already
  // ends with its own bar.
  appendPackedTokens(out, std::vector{styledToken(0, 2, "#ffffff")}, 2);
  EXPECT_EQ(out, "BG:2a2d2e|0,2,ffffff,0|");
  const auto read = parse_packed_tokens(out);
  EXPECT_TRUE(read.background);
  // The BG entry only sets the background flag; it does not count as a token.
  EXPECT_EQ(read.tokens.size(), 1u);
}

// What the native view should read back from the packed tokens of one line: the same spans in
// the same order, inside the line, the background token as an empty span.
std::vector<RenderToken> expectedRead(const std::vector<LineToken>& tokens) {
  std::vector<RenderToken> read;
  for (const LineToken& t : tokens) {
    // The columns are cast to an unsigned type below, where -1 would become a huge number, so the
    // background token is mapped to the span 0 to 0.
    const bool background = t.startColumn == -1;
    std::string style(fontStyleName(t.fontStyle));
    // Bold and bold italic share the digit 2, so the reader cannot tell them apart.
    if (t.fontStyle == FontStyle::BoldItalic) style = "bold";
    // Columns and colour are taken over uncut, so the comparison also fails if a tokenizer yields
    // a span that packTokens has to shorten or drop.
    read.push_back(RenderToken{background ? 0u : static_cast<std::uint64_t>(t.startColumn),
                               background ? 0u : static_cast<std::uint64_t>(t.endColumn), t.color,
                               style});
  }
  return read;
}

void expectRoundTrip(std::string_view line, const std::vector<LineToken>& tokens) {
  SCOPED_TRACE(std::string(line));
  // An empty list would pack to an empty string and match an empty result, so the check would pass
  // without having tested anything.
  ASSERT_FALSE(tokens.empty());
  // The length is in bytes, not characters: a line holding only "ü" has length 2.
  const auto read = parse_packed_tokens(packTokens(tokens, static_cast<std::int64_t>(line.size())));
  EXPECT_EQ(read.tokens, expectedRead(tokens));
  for (const RenderToken& t : read.tokens)
    EXPECT_LE(t.e, line.size());
}

TEST(Packing, RealCodeTokensOfMultiByteTextReadBackUnchanged) {
  const std::vector<std::string> lines = {
      R"({"naïve": "日本語 ✓", "emoji": "😀😀", "n": -1.5e3, "ok": true})",
      R"(  "größe": [1, 2, null], // kommentar — ende)",
      "\xC3\xA9t\xC3\xA9",
      R"("unterminated string with ü)",
  };
  // Joining the lines in order makes the index in the list the line number in the buffer. The last
  // "\n" leaves one more, empty line, which the loop below does not ask for.
  std::string text;
  for (const auto& line : lines)
    text += line + "\n";
  const TextBuffer buffer(text);
  KeywordSyntaxEngine engine;
  engine.setLanguage("json");
  engine.parse(buffer);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    expectRoundTrip(lines[i], engine.getLineTokens(buffer, static_cast<std::int64_t>(i),
                                                   editor::testing::kindTheme()));
  }
}

TEST(Packing, MarkdownTokensWithEveryStyleReadBackUnchanged) {
  // Each line is tokenized on its own, so the flag stands in for a fence that an earlier line
  // would have opened.
  const std::vector<std::pair<std::string, bool>> lines = {
      {"# Überschrift ✓", false},
      {"## Teil zwei", false},
      {"**fett** und *kursiv* mit `code` — 日本", false},
      {"const x = \"ü\";", true},  // inside a fence: the background token comes first
  };
  for (const auto& [line, insideFence] : lines) {
    expectRoundTrip(line, tokenizeMarkdownLine(line, editor::testing::kindTheme(), insideFence));
  }
}

}  // namespace
}  // namespace zanfo::editor::native

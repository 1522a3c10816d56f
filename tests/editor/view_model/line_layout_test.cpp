#include "editor/view_model/line_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/view_model/theme.h"

namespace zanfo::editor {
namespace {

// "[0,5) #d4d4d4"; a line-background token as "bg #282830".
std::string describe(const std::vector<LineToken>& tokens) {
  std::string text;
  for (const LineToken& token : tokens) {
    if (!text.empty()) text += ", ";
    if (token.isLineBackground()) {
      text += "bg ";
    } else {
      text += '[';
      text += std::to_string(token.startColumn);
      text += ',';
      text += std::to_string(token.endColumn);
      text += ") ";
    }
    text += token.color;
    if (token.fontStyle != FontStyle::Normal) {
      text += ' ';
      text += fontStyleName(token.fontStyle);
    }
  }
  return text;
}

LineToken span(std::int64_t start, std::int64_t end, std::string colour) {
  return {start, end, std::move(colour), FontStyle::Normal};
}

LineToken background(std::string colour) {
  return {-1, -1, std::move(colour), FontStyle::Normal};
}

// A provider that answers the same tokens for every line and counts its calls.
struct FixedProvider {
  std::vector<LineToken> tokens;
  std::vector<std::int64_t> asked;

  LineTokenProvider provider() {
    return [this](std::int64_t line) {
      asked.push_back(line);
      return tokens;
    };
  }
};

TEST(LineLayout, TokensAndLineBackgroundOfOneLine) {
  const std::string noProvider = "none";
  const struct {
    std::string content;
    std::vector<LineToken> provided;
    bool withProvider;
    std::string tokens;
    std::string lineBg;
  } cases[] = {
      {"hello", {}, false, "[0,5) #d4d4d4", ""},
      {"hello", {}, true, "[0,5) #d4d4d4", ""},
      {"", {}, false, "", ""},
      // The default token counts bytes: "é" takes two.
      {"\xC3\xA9", {}, false, "[0,2) #d4d4d4", ""},
      {"abc def",
       {span(0, 3, "#111111"), background("#282830"), span(4, 7, "#222222")},
       true,
       "[0,3) #111111, [4,7) #222222",
       "#282830"},
      {"abc",
       {background("#000001"), span(0, 3, "#111111"), background("#000002")},
       true,
       "[0,3) #111111",
       "#000002"},
      // Only a background: no default token either.
      {"abc", {background("#282830")}, true, "", "#282830"},
      // Overlapping, unsorted and past-the-end spans go through as given.
      {"abc",
       {span(2, 9, "#333333"), span(0, 2, "#111111"), span(1, 3, "#222222")},
       true,
       "[2,9) #333333, [0,2) #111111, [1,3) #222222",
       ""},
  };
  for (const auto& c : cases) {
    const TextBuffer buffer(c.content);
    FixedProvider provider{c.provided, {}};
    const std::vector<std::int64_t> lines = {0};
    const std::vector<RenderedLine> rendered = computeRenderedLines(
        buffer, lines, GutterRenderer(), c.withProvider ? provider.provider() : LineTokenProvider(),
        darkTheme());
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(rendered[0].content, c.content);
    EXPECT_EQ(describe(rendered[0].tokens), c.tokens) << c.content;
    EXPECT_EQ(rendered[0].lineBg, c.lineBg) << c.content;
  }
}

TEST(LineLayout, OneRecordPerRequestedLineInOrder) {
  const TextBuffer buffer("zero\none\ntwo");
  FixedProvider provider;
  const std::vector<std::int64_t> lines = {2, 0, 0, -1, 7};
  const std::vector<RenderedLine> rendered =
      computeRenderedLines(buffer, lines, GutterRenderer(), provider.provider(), darkTheme());
  // The provider is asked for every entry, lines outside the buffer too.
  EXPECT_EQ(provider.asked, lines);
  ASSERT_EQ(rendered.size(), 5u);
  const char* contents[] = {"two", "zero", "zero", "", ""};
  const char* numbers[] = {"3", "1", "1", "0", "8"};
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const RenderedLine& line = rendered[i];
    EXPECT_EQ(line.lineNumber, lines[i]);
    EXPECT_EQ(line.content, contents[i]);
    EXPECT_EQ(line.foldState, LineFoldState::none);
    EXPECT_TRUE(line.decorations.empty());
    // The view model's gutter gives each line exactly its line number, counted from 1.
    ASSERT_EQ(line.gutterItems.size(), 1u);
    EXPECT_EQ(line.gutterItems[0].type, GutterItemType::lineNumber);
    EXPECT_EQ(line.gutterItems[0].text, numbers[i]);
  }
  EXPECT_TRUE(rendered[3].tokens.empty());
}

TEST(LineLayout, NoLinesAsksNobody) {
  const TextBuffer buffer("text");
  FixedProvider provider;
  EXPECT_TRUE(
      computeRenderedLines(buffer, {}, GutterRenderer(), provider.provider(), darkTheme()).empty());
  EXPECT_TRUE(provider.asked.empty());
}

// Plain text takes the theme's foreground, so it stays readable on the light theme.
TEST(LineLayout, TheDefaultTokenFollowsTheTheme) {
  const TextBuffer buffer("plain text");
  const std::vector<std::int64_t> lines = {0};
  for (const EditorTheme* theme : {&darkTheme(), &lightTheme()}) {
    const std::vector<RenderedLine> rendered =
        computeRenderedLines(buffer, lines, GutterRenderer(), {}, *theme);
    EXPECT_EQ(describe(rendered[0].tokens), "[0,10) " + theme->foreground);
  }
  EXPECT_EQ(lightTheme().foreground, "#24292e");
}

// The layout over the keyword engine's markdown tokens, as the view model runs it with direct
// tokens off: a fenced code block's lines carry the theme's code-block background.
TEST(LineLayout, MarkdownCodeBlocksTakeTheThemesBackground) {
  const TextBuffer buffer("# Title\n```\ncode\n```\ntext");
  KeywordSyntaxEngine engine;
  engine.setLanguage("markdown");
  engine.parse(buffer);
  const std::vector<std::int64_t> lines = {0, 1, 2, 3, 4};
  for (const EditorTheme* theme : {&darkTheme(), &lightTheme()}) {
    const std::vector<RenderedLine> rendered = computeRenderedLines(
        buffer, lines, GutterRenderer(),
        [&](std::int64_t line) { return engine.getLineTokens(buffer, line, *theme); }, *theme);
    const std::string& block = theme->codeBlockBackground;
    EXPECT_EQ(rendered[0].lineBg, "");
    EXPECT_EQ(rendered[1].lineBg, block);
    EXPECT_EQ(rendered[2].lineBg, block);
    EXPECT_EQ(rendered[3].lineBg, block);
    EXPECT_EQ(rendered[4].lineBg, "");
    EXPECT_EQ(describe(rendered[4].tokens), "[0,4) " + theme->foreground);
  }
}

}  // namespace
}  // namespace zanfo::editor

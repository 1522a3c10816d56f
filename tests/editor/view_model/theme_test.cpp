/*
 * Checks the dark and light themes for colour format, a few exact values, line height, stable
 * addresses and readable contrast. The colours of a theme are flattened into name and value pairs,
 * so the format check can loop over them and name the field that fails. For readability, hex
 * strings are turned into luminances and then into a contrast ratio. The tests read the shared
 * theme records and never modify them.
 */
#include "editor/view_model/theme.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "editor/core/viewport/viewport_manager.h"

namespace zanfo::editor {
namespace {

// Every colour of a theme, surfaces and token kinds, with its field's name.
std::vector<std::pair<std::string, std::string>> coloursOf(const EditorTheme& theme) {
  // Both lists are written by hand, so a colour added to the theme goes unchecked until it gets a
  // pair here.
  std::vector<std::pair<std::string, std::string>> colours = {
      {"background", theme.background},
      {"foreground", theme.foreground},
      {"selectionBackground", theme.selectionBackground},
      {"cursorColor", theme.cursorColor},
      {"lineHighlight", theme.lineHighlight},
      {"gutterBackground", theme.gutterBackground},
      {"gutterForeground", theme.gutterForeground},
      {"diffAddedBackground", theme.diffAddedBackground},
      {"diffDeletedBackground", theme.diffDeletedBackground},
      {"diffModifiedBackground", theme.diffModifiedBackground},
      {"errorForeground", theme.errorForeground},
      {"warningForeground", theme.warningForeground},
      {"infoForeground", theme.infoForeground},
      {"ghostTextForeground", theme.ghostTextForeground},
      {"aiAnnotationBackground", theme.aiAnnotationBackground},
      {"codeBlockBackground", theme.codeBlockBackground},
  };
  const TokenColors& t = theme.tokens;
  for (const auto& [name, colour] : std::vector<std::pair<std::string, std::string>>{
           {"keyword", t.keyword},
           {"string", t.string},
           {"comment", t.comment},
           {"variableName", t.variableName},
           {"typeName", t.typeName},
           {"functionName", t.functionName},
           {"number", t.number},
           {"operator", t.operator_},
           {"punctuation", t.punctuation},
           {"regexp", t.regexp},
           {"tagName", t.tagName},
           {"attributeName", t.attributeName},
           {"attributeValue", t.attributeValue},
           {"heading", t.heading},
           {"link", t.link},
           {"meta", t.meta},
           {"builtin", t.builtin},
           {"atom", t.atom},
           {"bool", t.bool_},
           {"special", t.special},
           {"definition", t.definition},
           {"property", t.property},
           {"namespace", t.namespace_},
           {"className", t.className},
           {"labelName", t.labelName},
           {"macroName", t.macroName},
           {"literal", t.literal},
           {"inserted", t.inserted},
           {"deleted", t.deleted},
           {"changed", t.changed},
           {"invalid", t.invalid},
       }) {
    // The prefix keeps token names apart from surface names, both in failure messages and when
    // looked up among the alpha fields.
    colours.emplace_back("tokens." + name, colour);
  }
  return colours;
}

// The relative luminance of an "#rrggbb" colour, 0 for black to 1 for white.
double luminance(const std::string& colour) {
  // Reads the two hex digits starting at the given index, where 0 is the '#', and scales them to 0
  // to 1. Digits past the sixth are ignored, so an alpha value has no effect on the result.
  auto channel = [&](int at) {
    const double c = std::stoi(colour.substr(static_cast<std::size_t>(at), 2), nullptr, 16) / 255.0;
    // Undoes the sRGB gamma curve, which is linear near black. For example, "1e" is 30 / 255 =
    // 0.118 and becomes about 0.013.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so a grey has the luminance of its single channel value.
  return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

// The argument order does not matter. The ratio runs from 1 for equal luminances to 1.05 / 0.05 =
// 21 for black and white, and the added 0.05 keeps the divisor above zero. #d4d4d4 on #1e1e1e
// gives about 0.708 / 0.063, or 11.2.
double contrast(const std::string& a, const std::string& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(EditorThemes, EveryColourIsALowerCaseHexColourAndOnlyTheDocumentedOnesHaveAlpha) {
  const struct {
    const EditorTheme& theme;
    std::vector<std::string> alphaFields;
  } themes[] = {
      {darkTheme(), {"diffAddedBackground", "diffDeletedBackground", "diffModifiedBackground"}},
      {lightTheme(), {"selectionBackground"}},
  };
  for (const auto& [theme, alphaFields] : themes) {
    for (const auto& [name, colour] : coloursOf(theme)) {
      // The expression must match the entire string, so a listed field without alpha fails just as
      // an unlisted field with it does.
      const bool alpha =
          std::find(alphaFields.begin(), alphaFields.end(), name) != alphaFields.end();
      EXPECT_THAT(colour, ::testing::MatchesRegex(alpha ? "#[0-9a-f]{8}" : "#[0-9a-f]{6}"))
          << theme.background << " " << name;
    }
  }
}

TEST(EditorThemes, SurfacesFontsAndSomeTokenColours) {
  const EditorTheme& dark = darkTheme();
  const EditorTheme& light = lightTheme();
  EXPECT_EQ(dark.background, "#1e1e1e");
  EXPECT_EQ(dark.foreground, "#d4d4d4");
  // The last two digits are the alpha: 33 is 51 of 255, or 20%.
  EXPECT_EQ(dark.diffAddedBackground, "#2ea04333");
  EXPECT_EQ(dark.tokens.keyword, "#569cd6");
  EXPECT_EQ(dark.tokens.labelName, "#c586c0");
  EXPECT_EQ(light.background, "#ffffff");
  EXPECT_EQ(light.foreground, "#24292e");
  EXPECT_EQ(light.selectionBackground, "#0366d625");
  EXPECT_EQ(light.tokens.keyword, "#d73a49");
  EXPECT_EQ(light.tokens.tagName, "#22863a");
  for (const EditorTheme* theme : {&dark, &light}) {
    EXPECT_EQ(theme->fontFamily, "JetBrains Mono");
    EXPECT_EQ(theme->fontWeight, 400);
    EXPECT_EQ(theme->letterSpacing, 0);
    EXPECT_EQ(baseLineHeightOf(*theme), 21);
  }
}

TEST(EditorThemes, BothGiveTheViewportABaseLineHeightOf21) {
  for (const EditorTheme* theme : {&darkTheme(), &lightTheme()}) {
    ViewportManager viewport;
    viewport.lineHeightCache.setBaseLineHeight(baseLineHeightOf(*theme));
    EXPECT_EQ(viewport.lineHeightCache.baseLineHeight(), 21);
    // No size is set on this viewport, so 27 depends on the manager's default height as well as on
    // the 21 given above.
    EXPECT_EQ(viewport.getLinesPerPage(), 27);
  }
}

TEST(EditorThemes, AreSharedRecordsBuiltOnce) {
  // The address is taken before the repeated initialisation, which must leave pointers already
  // held by callers valid.
  const EditorTheme* dark = &darkTheme();
  initViewModelTheme();
  initViewModelTheme();
  EXPECT_EQ(&darkTheme(), dark);
  EXPECT_NE(&lightTheme(), dark);
}

// Text drawn in a theme's plain colour, and text on its code-block background, stay readable:
// the light theme brings light code blocks, and plain text takes the theme's foreground.
TEST(EditorThemes, PlainTextAndCodeBlocksAreReadableOnBothThemes) {
  for (const EditorTheme* theme : {&darkTheme(), &lightTheme()}) {
    SCOPED_TRACE(theme->background);
    // 4.5 is the WCAG AA minimum for text of normal size.
    EXPECT_GE(contrast(theme->foreground, theme->background), 4.5);
    EXPECT_GE(contrast(theme->foreground, theme->codeBlockBackground), 4.5);
    EXPECT_GE(contrast(theme->tokens.string, theme->codeBlockBackground), 4.5);
  }
  EXPECT_EQ(darkTheme().codeBlockBackground, "#282830");
  EXPECT_EQ(lightTheme().codeBlockBackground, "#f0f0f0");
}

}  // namespace
}  // namespace zanfo::editor

/*
 * Makes token colours readable in tests. roleState gives each role a colour made from its index,
 * roleOf finds the index again by comparing colours, and describeDirectTokens uses that to print a
 * token list as text.
 */
#include "tests/editor/support/direct_token_text.h"

#include <array>
#include <cstdio>

namespace zanfo::editor::testing {

namespace {

// The position of a name is its index in directTokenColors, so the two orders have to agree;
// otherwise tokens would be reported under the wrong role.
constexpr std::array<std::string_view, directColorCount> roleNames = {
    "keyword",  "string",      "comment", "variable",  "type",    "function", "number",
    "operator", "punctuation", "bool",    "codeBlock", "heading", "bold",     "marker",
};

std::string roleColour(std::size_t index) {
  // Room for '#', six digits and the terminating null; index 13 gives "#00010d".
  char colour[8];
  std::snprintf(colour, sizeof colour, "#0001%02x", static_cast<unsigned>(index));
  return colour;
}

}  // namespace

DirectTokenizerState roleState(std::optional<std::string_view> languageId) {
  DirectTokenizerState state;
  for (std::size_t i = 0; i < directColorCount; ++i)
    state.directTokenColors[i] = roleColour(i);
  state.selectLanguage(languageId);
  return state;
}

std::string roleOf(const std::string& color) {
  for (std::size_t i = 0; i < directColorCount; ++i) {
    if (color == roleColour(i)) return std::string(roleNames[i]);
  }
  return color;
}

std::string describeDirectTokens(const std::vector<LineToken>& tokens) {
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
    text += roleOf(token.color);
    if (token.fontStyle != FontStyle::Normal) {
      text += ' ';
      text += fontStyleName(token.fontStyle);
    }
  }
  return text;
}

}  // namespace zanfo::editor::testing

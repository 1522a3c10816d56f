/*
 * Gives every token kind in one table a colour made from its row, so that a printed token can name
 * its kind instead of showing a colour. makeKindTheme writes the colours into a theme and kindOf
 * finds them again through the same kindColour. The describe functions and the messages of
 * coverageProblem all reach kindOf through describeToken. Kind names appear only for tokens
 * coloured with kindTheme(); other colours are printed unchanged.
 */
#include "tests/editor/support/token_text.h"

#include <array>
#include <cstdio>
#include <utility>

namespace zanfo::editor::testing {

namespace {

using Kind = std::pair<std::string_view, std::string TokenColors::*>;

// The size must equal the number of rows. With too few rows the last entries would hold an empty
// name and a null member pointer, and makeKindTheme would write through it. Moving a row changes
// its colour but not the name printed for it.
constexpr std::array<Kind, 31> kinds = {{
    {"keyword", &TokenColors::keyword},
    {"string", &TokenColors::string},
    {"comment", &TokenColors::comment},
    {"variableName", &TokenColors::variableName},
    {"typeName", &TokenColors::typeName},
    {"functionName", &TokenColors::functionName},
    {"number", &TokenColors::number},
    {"operator", &TokenColors::operator_},
    {"punctuation", &TokenColors::punctuation},
    {"regexp", &TokenColors::regexp},
    {"tagName", &TokenColors::tagName},
    {"attributeName", &TokenColors::attributeName},
    {"attributeValue", &TokenColors::attributeValue},
    {"heading", &TokenColors::heading},
    {"link", &TokenColors::link},
    {"meta", &TokenColors::meta},
    {"builtin", &TokenColors::builtin},
    {"atom", &TokenColors::atom},
    {"bool", &TokenColors::bool_},
    {"special", &TokenColors::special},
    {"definition", &TokenColors::definition},
    {"property", &TokenColors::property},
    {"namespace", &TokenColors::namespace_},
    {"className", &TokenColors::className},
    {"labelName", &TokenColors::labelName},
    {"macroName", &TokenColors::macroName},
    {"literal", &TokenColors::literal},
    {"inserted", &TokenColors::inserted},
    {"deleted", &TokenColors::deleted},
    {"changed", &TokenColors::changed},
    {"invalid", &TokenColors::invalid},
}};

// Cannot clash with a kind's colour, since those start with "#0000".
constexpr std::string_view foregroundColour = "#ffffff";

// Index 0 gives "#000001" and index 9 gives "#00000a". The buffer holds the seven characters and
// the terminator, which is enough up to index 254.
std::string kindColour(std::size_t index) {
  char colour[8];
  std::snprintf(colour, sizeof colour, "#0000%02x", static_cast<unsigned>(index + 1));
  return colour;
}

EditorTheme makeKindTheme() {
  EditorTheme theme;
  theme.foreground = foregroundColour;
  for (std::size_t i = 0; i < kinds.size(); ++i)
    theme.tokens.*kinds[i].second = kindColour(i);
  return theme;
}

}  // namespace

const EditorTheme& kindTheme() {
  // Built on the first call and kept, so callers may hold on to the reference.
  static const EditorTheme theme = makeKindTheme();
  return theme;
}

std::string kindOf(const std::string& color) {
  if (color == foregroundColour) return "foreground";
  // The comparison is exact, so "#00000a" is answered as "regexp" but "#00000A" comes back as it
  // is.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (color == kindColour(i)) return std::string(kinds[i].first);
  }
  return color;
}

std::string describeToken(const LineToken& token) {
  // Appended piece by piece: GCC 12's optimiser misreads chains of "+" on strings as overlaps.
  std::string text = "[";
  text += std::to_string(token.startColumn);
  text += ',';
  text += std::to_string(token.endColumn);
  text += ") ";
  text += kindOf(token.color);
  if (token.fontStyle != FontStyle::Normal) {
    text += ' ';
    text += fontStyleName(token.fontStyle);
  }
  return text;
}

std::string describeTokens(const std::vector<LineToken>& tokens) {
  std::string text;
  for (const LineToken& token : tokens) {
    if (!text.empty()) text += ", ";
    text += describeToken(token);
  }
  return text;
}

std::string coverageProblem(const std::vector<LineToken>& tokens, std::int64_t lineLength) {
  // The column where the next token has to start. For [0,2) and [3,5) it is 2 when the second
  // token starts at 3, so that token is reported. The first problem found ends the check.
  std::int64_t next = 0;
  for (const LineToken& token : tokens) {
    if (token.startColumn != next) return "gap or overlap before " + describeToken(token);
    if (token.endColumn <= token.startColumn) return "empty token " + describeToken(token);
    if (token.endColumn > lineLength) return "past the line's end: " + describeToken(token);
    next = token.endColumn;
  }
  // Catches tokens that stop short of the line's end. No tokens at all are right for an empty
  // line, but for one of length 3 the answer is "the tokens end at 0".
  if (next != lineLength) return "the tokens end at " + std::to_string(next);
  return "";
}

std::string describeLine(std::int64_t line, std::string_view text,
                         const std::vector<LineToken>& tokens) {
  std::string out = std::to_string(line);
  out += ": ";
  out += text;
  out += '\n';
  for (const LineToken& token : tokens) {
    out += "  ";
    out += describeToken(token);
    // A negative column would turn into a huge offset, on which substr throws. An end past the
    // text is cut off by substr.
    if (token.startColumn >= 0) {
      const auto start = static_cast<std::size_t>(token.startColumn);
      const auto length = static_cast<std::size_t>(token.endColumn - token.startColumn);
      out += " `";
      out += text.substr(start, length);
      out += '`';
    }
    out += '\n';
  }
  return out;
}

}  // namespace zanfo::editor::testing

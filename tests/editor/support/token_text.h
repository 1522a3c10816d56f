#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/tokenizer/editor_theme.h"
#include "editor/core/tokenizer/line_token.h"

namespace zanfo::editor::testing {

// A theme in which every token kind and the foreground have a colour of their own, so that a
// token's colour tells which kind the tokenizer gave it.
const EditorTheme& kindTheme();

// The kind a colour of kindTheme() stands for ("keyword", "foreground", ...); any other colour
// is answered as it is ("#282830").
std::string kindOf(const std::string& color);

// "[0,5) keyword", with the style added unless it is normal: "[7,14) comment italic".
std::string describeToken(const LineToken& token);
// The tokens in the form above, separated by ", ".
std::string describeTokens(const std::vector<LineToken>& tokens);

// What is wrong with a line's code tokens: "" when they follow each other in column order, each
// at least one byte long, without gaps or overlaps, from column 0 to the line's length.
std::string coverageProblem(const std::vector<LineToken>& tokens, std::int64_t lineLength);

// The golden-file form of one line: its number and text, then one token per line with the
// bytes it covers.
std::string describeLine(std::int64_t line, std::string_view text,
                         const std::vector<LineToken>& tokens);

}  // namespace zanfo::editor::testing

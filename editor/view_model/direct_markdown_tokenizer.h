#pragma once

#include <string_view>
#include <vector>

#include "editor/core/tokenizer/line_token.h"
#include "editor/view_model/direct_tokenizer_state.h"

namespace zanfo::editor {

// A line that, after leading blanks and tabs, starts with three backticks: it opens or closes a
// fenced code block. Tildes do not count.
bool isDirectFenceLine(std::string_view text);

// Colours one markdown line (without its "\n"). `inFence` is 1 when the line lies inside a
// fenced block; any other value counts as outside. The first matching form makes the whole
// answer: an empty line has no tokens; a fence line, and any line inside a block, starts with
// the line-background token {-1, -1} in the code-block colour; then headings, horizontal rules,
// quotes and list items are whole-line forms; every other line is scanned for code spans,
// "**bold**" and "*emphasis*", the rest plain. Apart from the background token the spans are in
// column order and cover the line without gaps.
std::vector<LineToken> directTokenizeMarkdownLine(std::string_view text, int inFence,
                                                  const DirectTokenizerState& state);

// The same, with the colours as they stand.
std::vector<LineToken> directTokenizeMarkdownLine(std::string_view text, int inFence);

}  // namespace zanfo::editor

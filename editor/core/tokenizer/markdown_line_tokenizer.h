#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/tokenizer/editor_theme.h"
#include "editor/core/tokenizer/line_token.h"

namespace zanfo::editor {

// A line that, without its leading white space, starts with three backticks.
bool isFenceLine(std::string_view line);

// One code per buffer line, 1 when the line begins inside a fenced code block (the opening fence
// line itself is 0, every later line up to the closing fence line is 1), else 0. A fence that is
// never closed runs to the end of the buffer.
std::string buildMarkdownFenceCodes(const TextBuffer& buffer);

// Colours one markdown line (without its "\n"): fences and code blocks, headings, thematic
// breaks, block quotes, list markers, then code spans, bold, italic, links and images. A line on
// or inside a fence starts with the line-background token. Spans never nest or overlap and come
// out in column order; a line without markdown gets no tokens. The line-background token carries
// the theme's codeBlockBackground.
std::vector<LineToken> tokenizeMarkdownLine(std::string_view text, const EditorTheme& theme,
                                            bool insideFence);

}  // namespace zanfo::editor

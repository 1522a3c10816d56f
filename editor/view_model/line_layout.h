#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/tokenizer/editor_theme.h"
#include "editor/core/tokenizer/line_token.h"
#include "editor/view_model/gutter.h"
#include "editor/view_model/rendered_line.h"

namespace zanfo::editor {

// The coloured spans of one line, as a syntax engine gives them; may hold line-background tokens.
using LineTokenProvider = std::function<std::vector<LineToken>(std::int64_t line)>;

// One rendered line per entry of lineNumbers, in that order (repeats and gaps allowed; a line
// outside the buffer has the empty text). A line's tokens are the provider's, in the provider's
// order and unchanged, less its line-background tokens, the last of which gives lineBg. When the
// provider is empty or answers nothing, a non-empty line gets one token over its whole text in
// the theme's foreground. Every line gets the fold state "none", no decorations, and the
// gutter's items for a line without fold, breakpoint, diff or diagnostic marks. Keeps no state:
// every call asks the provider and the gutter again.
std::vector<RenderedLine> computeRenderedLines(const TextBuffer& buffer,
                                               std::span<const std::int64_t> lineNumbers,
                                               const GutterRenderer& gutter,
                                               const LineTokenProvider& tokenProvider,
                                               const EditorTheme& theme);

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initViewModelLineLayout();

}  // namespace zanfo::editor

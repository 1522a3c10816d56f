#pragma once

#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/diff/line_range.h"
#include "editor/core/tokenizer/editor_theme.h"
#include "editor/view_model/gutter.h"
#include "editor/view_model/line_layout.h"
#include "editor/view_model/line_start_states.h"
#include "editor/view_model/long_line_tokens.h"
#include "editor/view_model/rendered_line.h"

namespace zanfo::editor {

// What one frame's visible lines are made from.
struct VisibleLinesSource {
  const TextBuffer& buffer;
  // The lines to render, ascending; folding may leave gaps between them.
  std::vector<std::int64_t> lines;
  const GutterRenderer& gutter;
  // Its foreground colours a line that the tokenizer leaves without spans.
  const EditorTheme& theme;
  // The engine's tokens, used only while the direct tokens are off.
  const LineTokenProvider& tokenProvider;
  // For each of the lines, the part of it to colour (line_parts.h); none, or no list, for the
  // whole line.
  std::vector<std::optional<LinePart>> parts = {};
  // The direct code tokenizer's token starts of long lines, kept by the caller from frame to
  // frame; without them the tokens of a part are read from the line's start.
  LongLineTokens* longLines = nullptr;
};

// One rendered line per entry of the source's lines. While the direct tokens are on (the flag
// holds exactly 1) the lines are coloured by the direct markdown tokenizer when its flag is on,
// else by the direct code tokenizer; the state at the first line, and at a line after a gap,
// comes from `lineStates` and is carried from line to line as the tokenizers read it. Each line
// gets the fold state "none", no decorations, the gutter's items for a line without marks, and as
// background the colour of its line-background token (markdown only), else "". A non-empty line
// without spans gets one span over its whole text in the theme's foreground. Otherwise the lines
// come from the line layout with the token provider. A line given a part keeps it, with the
// tokens that meet it.
std::vector<RenderedLine> computeVisibleLines(const VisibleLinesSource& source,
                                              LineStartStateCache& lineStates,
                                              const DirectTokenizerState& tokenizer);

// Every line of a range, endLine excluded.
std::vector<std::int64_t> linesOf(LineRange range);

// The same with the direct tokenizer's state as it stands.
std::vector<RenderedLine> computeVisibleLines(const VisibleLinesSource& source,
                                              LineStartStateCache& lineStates);

}  // namespace zanfo::editor

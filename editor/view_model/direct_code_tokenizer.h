#pragma once

#include <string_view>
#include <vector>

#include "editor/core/tokenizer/line_token.h"
#include "editor/view_model/direct_tokenizer_state.h"

namespace zanfo::editor {

// A line of code as the direct tokenizer reads it: its spans, and whether the next line starts
// inside a block comment (1) or not (0).
struct DirectCodeLine {
  std::vector<LineToken> tokens;
  int endState = 0;
};

// Colours one line of code (without its "\n") in one left-to-right pass: the language's line
// comment, "/*" block comments (not nested: the first "*/" closes), strings between
// apostrophes, double quotes or backticks, numbers, words (keywords, function names, type
// names, variables), operator runs, punctuation and runs of anything else. `inBlockComment` is
// 1 when the line starts inside a block comment; any other value counts as outside.
//
// The spans follow each other in column order, each at least one byte, and cover the line from
// column 0 to its length without gaps; none reaches past the line's end (a string that ends in
// a backslash ends with the line). An empty line has none and passes its state on unchanged.
// In python no line starts inside a block comment.
DirectCodeLine directTokenizeCodeLine(std::string_view text, int inBlockComment,
                                      const DirectTokenizerState& state);

// The spans alone, read with the state as it stands.
std::vector<LineToken> directTokenizeLine(std::string_view text, int inBlockComment);

// The endState of directTokenizeCodeLine for the same arguments, without building the spans.
int directBlockCommentStateAfter(std::string_view text, int inBlockComment,
                                 const DirectTokenizerState& state);

}  // namespace zanfo::editor

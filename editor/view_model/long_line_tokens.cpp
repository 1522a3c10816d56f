/*
 * Reads the tokens of part of a long line from token starts kept per line: made on first use,
 * patched after an edit, made again when the line starts in another comment state.
 */
#include "editor/view_model/long_line_tokens.h"

namespace zanfo::editor {

DirectCodeLine LongLineTokens::tokensOf(const TextBuffer& buffer, std::int64_t line, LinePart part,
                                        int inBlockComment, const DirectTokenizerState& state) {
  if (state.directLineComment != lineComment_ ||
      state.carriesBlockComments() != carriesBlockComments_) {
    // Starts read under the old comment rules would be reused for unchanged text, so every line's
    // go.
    lines_.clear();
    lineComment_ = state.directLineComment;
    carriesBlockComments_ = state.carriesBlockComments();
  }
  // Held by reference, so that the assignment below replaces the kept starts too.
  DirectTokenStarts& starts = lines_.of(
      buffer, line,
      [&](std::string_view text) { return DirectTokenStarts(text, inBlockComment, state); },
      [&](DirectTokenStarts& kept, std::string_view text, const TextDifference& difference) {
        kept.edited(text, difference, state);
      });
  const std::string_view text = buffer.getLineView(line);
  // An edit above may have opened or closed a comment that reaches into the line.
  if (starts.startState() != inBlockComment)
    starts = DirectTokenStarts(text, inBlockComment, state);
  return starts.tokensMeeting(text, part, state);
}

}  // namespace zanfo::editor

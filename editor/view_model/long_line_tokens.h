#pragma once

#include <cstdint>
#include <string>

#include "editor/core/buffer/kept_lines.h"
#include "editor/view_model/direct_token_starts.h"

namespace zanfo::editor {

// The direct code tokenizer's token starts of the long lines a view model shows, kept from frame
// to frame and across edits of their text (KeptLines), so that the tokens of the part of such a
// line in view are read from near the part.
class LongLineTokens {
 public:
  // The tokens of the buffer's line that meet the part, whole, and the state the line hands on.
  DirectCodeLine tokensOf(const TextBuffer& buffer, std::int64_t line, LinePart part,
                          int inBlockComment, const DirectTokenizerState& state);

 private:
  static constexpr std::size_t kMostLines = 64;

  KeptLines<DirectTokenStarts> lines_{kMostLines};
  // What the starts depend on besides the text: the line comment, and whether block comments
  // reach past a line's end.
  std::string lineComment_;
  bool carriesBlockComments_ = true;
};

}  // namespace zanfo::editor

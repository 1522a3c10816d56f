#pragma once

#include <string_view>
#include <vector>

#include "editor/core/tokenizer/block_comment_scan.h"
#include "editor/core/tokenizer/editor_theme.h"
#include "editor/core/tokenizer/language_tables.h"
#include "editor/core/tokenizer/line_token.h"

namespace zanfo::editor {

// What the tokenizer knows of the line's language.
struct CodeLineSyntax {
  std::string_view languageId;
  const KeywordList& keywords;
  // Empty when the language has none.
  std::string_view lineComment;
};

struct CodeLineTokens {
  // In column order, each at least one byte long, together covering the line without gaps.
  std::vector<LineToken> tokens;
  // The block-comment depth the line leaves to the next one; the block-depth scan of the same
  // line with the same line comment gives the same depth.
  BlockDepth endDepth = 0;
};

// Cuts one line of code (without its "\n") into coloured spans: comments, strings, numbers,
// words, operator runs, punctuation and runs of anything else. `startDepth` is the block-comment
// depth at the line's start. No token reaches past the line's end.
CodeLineTokens tokenizeCodeLine(std::string_view text, const CodeLineSyntax& syntax,
                                BlockDepth startDepth, const EditorTheme& theme);

}  // namespace zanfo::editor

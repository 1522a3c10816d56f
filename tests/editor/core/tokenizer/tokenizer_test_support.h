#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "tests/editor/support/token_text.h"

namespace zanfo::editor::testing {

// An engine set to a language and parsed over its buffer, as an editor holds it.
struct ParsedText {
  ParsedText(std::string_view languageId, std::string_view text) : buffer(text) {
    engine.setLanguage(languageId);
    engine.parse(buffer);
  }

  std::string line(std::int64_t n) {
    return describeTokens(engine.getLineTokens(buffer, n, kindTheme()));
  }

  TextBuffer buffer;
  KeywordSyntaxEngine engine;
};

// The tokens of a one-line text.
inline std::string tokensOf(std::string_view languageId, std::string_view line) {
  return ParsedText(languageId, line).line(0);
}

// The tokens of a line that begins inside a block comment opened on the line above.
inline std::string tokensInsideComment(std::string_view languageId, std::string_view line) {
  return ParsedText(languageId, "/*\n" + std::string(line)).line(1);
}

}  // namespace zanfo::editor::testing

#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/folding/fold_range.h"
#include "editor/core/tokenizer/editor_theme.h"
#include "editor/core/tokenizer/line_token.h"

namespace zanfo::editor {

// What an editor needs of a syntax engine. One engine serves one editor; every call is made on
// the editor's thread. The keyword engine implements it for the supported languages; an engine
// that knows no language answers every question with an empty answer.
class SyntaxEngine {
 public:
  virtual ~SyntaxEngine() = default;

  // Accepts any id; an unsupported one leaves the engine with no keywords.
  virtual void setLanguage(std::string_view languageId) = 0;
  // Brings the engine's per-line state up to date with the buffer's text. Answers whether the
  // engine keeps such state at all.
  virtual bool parse(const TextBuffer& buffer) = 0;
  // A new list of the line's spans in column order; empty for a line outside the buffer.
  virtual std::vector<LineToken> getLineTokens(const TextBuffer& buffer, std::int64_t line,
                                               const EditorTheme& theme) = 0;
  // In ascending order of startLine, at most one range per start line.
  virtual std::vector<FoldRange> getFoldRanges(const TextBuffer& buffer) const = 0;
  // Whether a range of getFoldRanges starts at the line. An engine that can tell from the
  // lines around it answers without finding every range, which a fold that exists needs to
  // know after every edit.
  virtual bool startsFoldRange(const TextBuffer& buffer, std::int64_t line) const {
    const std::vector<FoldRange> ranges = getFoldRanges(buffer);
    return std::any_of(ranges.begin(), ranges.end(),
                       [line](const FoldRange& range) { return range.startLine == line; });
  }
  // The byte offset of the bracket that pairs with the one at `offset` of the whole text.
  virtual std::optional<std::int64_t> findMatchingBracket(const TextBuffer& buffer,
                                                          std::int64_t offset) const = 0;
  // The same list on every call for the life of the process.
  virtual const std::vector<std::string>& getSupportedLanguages() const = 0;
  virtual bool hasLanguage(std::string_view languageId) const = 0;
};

}  // namespace zanfo::editor

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/tokenizer/block_comment_scan.h"
#include "editor/core/tokenizer/language_tables.h"
#include "editor/core/tokenizer/syntax_engine.h"

namespace zanfo::editor {

// The editor's syntax engine: one per editor, set to one language at a time. It colours single
// lines by keyword tables and a hand-written scanner (markdown by markdown rules), keeps two
// per-buffer tables (the block-comment depth and the markdown fence state at every line start,
// brought up to date by parse), and finds fold ranges and matching brackets.
//
// The tables are keyed by the buffer's line count only: after an edit that keeps the count they
// answer from the last parse until the next one. Parse brings the block-depth table up to date
// from the first line changed since the last parse (the buffer's change journal tells which),
// so its cost follows the edit, not the text.
class KeywordSyntaxEngine final : public SyntaxEngine {
 public:
  // No language: no keywords and "//" as the line comment; no tables.
  KeywordSyntaxEngine();

  // Any id is accepted: a supported one sets its keyword list and line comment (and markdown
  // mode for "markdown"), any other one gets a new empty list and "//". The tables stay as they
  // are until the next parse.
  void setLanguage(std::string_view languageId) override;
  // Brings the block-depth table up to date (for every language but "python") and, in markdown
  // mode, rebuilds the fence table. Always true.
  bool parse(const TextBuffer& buffer) override;
  // Empty for a line outside the buffer and for an empty line. Outside markdown mode the tokens
  // cover the line from its first byte to its last without gaps or overlaps.
  std::vector<LineToken> getLineTokens(const TextBuffer& buffer, std::int64_t line,
                                       const EditorTheme& theme) override;
  std::vector<FoldRange> getFoldRanges(const TextBuffer& buffer) const override;
  // From the line, the line after it and, when that one is blank, the end of the buffer.
  bool startsFoldRange(const TextBuffer& buffer, std::int64_t line) const override;
  std::optional<std::int64_t> findMatchingBracket(const TextBuffer& buffer,
                                                  std::int64_t offset) const override;
  const std::vector<std::string>& getSupportedLanguages() const override;
  bool hasLanguage(std::string_view languageId) const override;

  // Rebuilds the fence table when the buffer's line count differs from the one it was built
  // for, or when there is none.
  void buildMarkdownFenceCache(const TextBuffer& buffer);
  // Whether the line begins inside a fenced code block; false outside the buffer.
  bool isInsideMarkdownFence(const TextBuffer& buffer, std::int64_t line);
  // Whether the line begins inside a block comment; false for a negative line. Answers from the
  // block-depth table while it fits the buffer's line count, else by scanning the lines above.
  bool isInsideBlockComment(const TextBuffer& buffer, std::int64_t line) const;
  // The block-comment depth at the start of the line, answered the same way.
  BlockDepth blockCommentDepth(const TextBuffer& buffer, std::int64_t line) const;

  const std::string& languageId() const { return _languageId; }
  // The table's own list, shared by every engine set to a language that uses it.
  const std::shared_ptr<const KeywordList>& keywords() const { return _keywords; }
  const std::string& lineComment() const { return _lineComment; }
  bool isMarkdown() const { return _isMarkdown; }

  // The tables as the last builds left them; empty when never built.
  const std::vector<BlockDepth>& blockDepthCache() const { return _blockDepthCache; }
  std::int64_t blockDepthLineCount() const { return _blockDepthLineCount; }
  // One byte per line, 1 inside a fence and 0 outside.
  const std::string& mdFenceCache() const { return _mdFenceCache; }
  std::int64_t mdFenceLineCount() const { return _mdFenceLineCount; }

 private:
  void updateBlockDepths(const TextBuffer& buffer);

  std::string _languageId;
  std::shared_ptr<const KeywordList> _keywords;
  std::string _lineComment;
  bool _isMarkdown = false;
  std::vector<BlockDepth> _blockDepthCache;
  std::int64_t _blockDepthLineCount = 0;
  // How far the block-depth table has followed its buffer's changes, and the line comment it
  // was read with.
  LineChangeJournal::Mark _blockDepthSeen;
  std::string _blockDepthLineComment;
  std::int64_t _mdFenceLineCount = 0;
  std::string _mdFenceCache;
};

// The same tokens as engine.getLineTokens for the same arguments.
std::vector<LineToken> getLineTokensDirect(KeywordSyntaxEngine& engine, const TextBuffer& buffer,
                                           std::int64_t line, const EditorTheme& theme);

// Whether the line begins inside a fence, from the engine's fence table as it stands: never
// builds it, so an engine that never built one answers false for every line.
bool isInsideMarkdownFenceDirect(const KeywordSyntaxEngine& engine, std::int64_t line);

// The markdown tokens of one line (see tokenizeMarkdownLine).
std::vector<LineToken> tokenizeMarkdownLineDirect(std::string_view text, const EditorTheme& theme,
                                                  bool insideFence);

// Module set-up in the editor's start-up order: builds the keyword lists and the list of
// supported ids; later calls do nothing.
void initCoreTokenizerKeywordSyntaxEngine();

}  // namespace zanfo::editor

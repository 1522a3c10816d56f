// The engine's per-buffer tables: block-comment depth and markdown fence state at line starts.
#include "editor/core/tokenizer/keyword_syntax_engine.h"
#include "editor/core/tokenizer/markdown_line_tokenizer.h"

namespace zanfo::editor {

bool KeywordSyntaxEngine::parse(const TextBuffer& buffer) {
  if (_languageId != "python") updateBlockDepths(buffer);
  if (_isMarkdown) {
    // Cleared first, so that the fence table is rebuilt even when the line count is unchanged.
    _mdFenceLineCount = 0;
    _mdFenceCache.clear();
    buildMarkdownFenceCache(buffer);
  }
  return true;
}

void KeywordSyntaxEngine::updateBlockDepths(const TextBuffer& buffer) {
  // A table read with another line comment, or for another buffer, is built afresh; one of this
  // buffer follows the changes made since it was last brought up to date.
  const bool readAlike = !_blockDepthCache.empty() && _blockDepthLineComment == _lineComment;
  const std::optional<LineChangeJournal::Stretch> changed =
      readAlike ? buffer.changes().changedSince(_blockDepthSeen) : LineChangeJournal::Stretch{};
  if (changed == LineChangeJournal::Stretch{}) {
    _blockDepthCache = buildBlockDepthCache(buffer, _lineComment);
  } else if (changed) {
    updateBlockDepthCache(_blockDepthCache, buffer, *changed, _lineComment);
  }
  _blockDepthLineCount = buffer.getLineCount();
  _blockDepthSeen = buffer.changes().mark();
  _blockDepthLineComment = _lineComment;
}

BlockDepth KeywordSyntaxEngine::blockCommentDepth(const TextBuffer& buffer,
                                                  std::int64_t line) const {
  if (line < 0) return 0;
  const bool tableFits = !_blockDepthCache.empty() &&
                         _blockDepthLineCount == buffer.getLineCount() &&
                         line < static_cast<std::int64_t>(_blockDepthCache.size());
  if (tableFits) return _blockDepthCache[static_cast<std::size_t>(line)];
  return scanBlockCommentState(buffer, line, _lineComment);
}

bool KeywordSyntaxEngine::isInsideBlockComment(const TextBuffer& buffer, std::int64_t line) const {
  return blockCommentDepth(buffer, line) > 0;
}

void KeywordSyntaxEngine::buildMarkdownFenceCache(const TextBuffer& buffer) {
  const std::int64_t lineCount = buffer.getLineCount();
  if (lineCount == _mdFenceLineCount && !_mdFenceCache.empty()) return;
  _mdFenceCache = buildMarkdownFenceCodes(buffer);
  _mdFenceLineCount = lineCount;
}

bool KeywordSyntaxEngine::isInsideMarkdownFence(const TextBuffer& buffer, std::int64_t line) {
  buildMarkdownFenceCache(buffer);
  return isInsideMarkdownFenceDirect(*this, line);
}

bool isInsideMarkdownFenceDirect(const KeywordSyntaxEngine& engine, std::int64_t line) {
  const std::string& codes = engine.mdFenceCache();
  if (line < 0 || line >= static_cast<std::int64_t>(codes.size())) return false;
  return codes[static_cast<std::size_t>(line)] > 0;
}

}  // namespace zanfo::editor

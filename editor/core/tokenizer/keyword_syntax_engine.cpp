/*
 * Colours one line at a time for the language chosen last: setLanguage picks the keywords, line
 * comment and mode, and getLineTokens passes the line to the markdown or the code tokenizer
 * accordingly. What a line inherits from the lines above it, an open fence or block comment, is
 * looked up in the tables that parse brings up to date. Fold ranges and bracket matching are
 * passed on to other functions and use no language setting.
 */
#include "editor/core/tokenizer/keyword_syntax_engine.h"

#include <atomic>

#include "base/module_set_up.h"
#include "editor/core/tokenizer/code_line_tokenizer.h"
#include "editor/core/tokenizer/fold_ranges.h"
#include "editor/core/tokenizer/markdown_line_tokenizer.h"

namespace zanfo::editor {

// _keywords is never null, neither here nor after setLanguage, because getLineTokens dereferences
// it without a check.
KeywordSyntaxEngine::KeywordSyntaxEngine()
    : _keywords(std::make_shared<const KeywordList>(std::vector<std::string>{})),
      _lineComment(defaultLineComment) {}

void KeywordSyntaxEngine::setLanguage(std::string_view languageId) {
  _languageId = std::string(languageId);
  // Reset before the lookup, since the branch for an unknown id does not touch it and would
  // otherwise keep the markdown mode of the previous language.
  _isMarkdown = false;
  if (const LanguageRow* row = findLanguageRow(languageId)) {
    _keywords = row->keywords;
    _lineComment = std::string(row->lineComment);
    _isMarkdown = row->isMarkdown;
  } else {
    _keywords = std::make_shared<const KeywordList>(std::vector<std::string>{});
    _lineComment = std::string(defaultLineComment);
  }
}

const std::vector<std::string>& KeywordSyntaxEngine::getSupportedLanguages() const {
  return supportedLanguages();
}

bool KeywordSyntaxEngine::hasLanguage(std::string_view languageId) const {
  return findLanguageRow(languageId) != nullptr;
}

std::vector<LineToken> KeywordSyntaxEngine::getLineTokens(const TextBuffer& buffer,
                                                          std::int64_t line,
                                                          const EditorTheme& theme) {
  if (line < 0 || line >= buffer.getLineCount()) return {};
  const std::string_view text = buffer.getLineView(line);
  if (text.empty()) return {};
  // The fence lookup rebuilds its table when the line count has changed, so this method cannot be
  // const.
  if (_isMarkdown) return tokenizeMarkdownLine(text, theme, isInsideMarkdownFence(buffer, line));
  // Python has no block comments, so no earlier line can leave one open.
  const BlockDepth depth = _languageId == "python" ? 0 : blockCommentDepth(buffer, line);
  const CodeLineSyntax syntax{_languageId, *_keywords, _lineComment};
  return tokenizeCodeLine(text, syntax, depth, theme).tokens;
}

std::vector<FoldRange> KeywordSyntaxEngine::getFoldRanges(const TextBuffer& buffer) const {
  return findFoldRanges(buffer);
}

bool KeywordSyntaxEngine::startsFoldRange(const TextBuffer& buffer, std::int64_t line) const {
  // Qualified with the namespace: the plain name would find this member, which hides the free
  // function, and the call would recurse without end.
  return editor::startsFoldRange(buffer, line);
}

std::optional<std::int64_t> KeywordSyntaxEngine::findMatchingBracket(const TextBuffer& buffer,
                                                                     std::int64_t offset) const {
  // The offset counts from the start of the whole text, not of a line.
  return findPartnerBracket(buffer.getText(), offset);
}

std::vector<LineToken> getLineTokensDirect(KeywordSyntaxEngine& engine, const TextBuffer& buffer,
                                           std::int64_t line, const EditorTheme& theme) {
  if (line < 0 || line >= buffer.getLineCount()) return {};
  const std::string_view text = buffer.getLineView(line);
  if (text.empty()) return {};
  if (engine.isMarkdown())
    return tokenizeMarkdownLine(text, theme, engine.isInsideMarkdownFence(buffer, line));
  return engine.getLineTokens(buffer, line, theme);
}

std::vector<LineToken> tokenizeMarkdownLineDirect(std::string_view text, const EditorTheme& theme,
                                                  bool insideFence) {
  return tokenizeMarkdownLine(text, theme, insideFence);
}

void initCoreTokenizerKeywordSyntaxEngine() {
  static std::atomic<bool> setUp{false};
  // The character sets are compile-time constants; the keyword lists and the supported ids are
  // built here, before the first engine is used.
  setUpModuleOnce(setUp, "initCoreTokenizerKeywordSyntaxEngine", [] { buildLanguageTables(); });
}

}  // namespace zanfo::editor

#pragma once

#include <memory>

#include "editor/core/tokenizer/syntax_engine.h"

namespace zanfo::editor {

// The engine of an editor that colours nothing: it knows no language, keeps no state and answers
// every question with an empty answer.
class NoOpSyntaxEngine final : public SyntaxEngine {
 public:
  void setLanguage(std::string_view) override {}
  bool parse(const TextBuffer&) override { return false; }
  std::vector<LineToken> getLineTokens(const TextBuffer&, std::int64_t,
                                       const EditorTheme&) override {
    return {};
  }
  std::vector<FoldRange> getFoldRanges(const TextBuffer&) const override { return {}; }
  std::optional<std::int64_t> findMatchingBracket(const TextBuffer&, std::int64_t) const override {
    return std::nullopt;
  }
  const std::vector<std::string>& getSupportedLanguages() const override;
  bool hasLanguage(std::string_view) const override { return false; }
};

// The one shared instance that view models without an engine of their own use.
const std::shared_ptr<SyntaxEngine>& noOpSyntaxEngine();

}  // namespace zanfo::editor

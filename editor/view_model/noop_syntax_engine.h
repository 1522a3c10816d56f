#pragma once

#include "editor/core/tokenizer/syntax_engine.h"

namespace zanfo::editor {

// The syntax engine of a view model built without one: it knows no language, colours nothing,
// finds no fold ranges and no brackets, and keeps nothing. One instance serves the process.
class NoOpSyntaxEngine final : public SyntaxEngine {
 public:
  void setLanguage(std::string_view) override {}
  // Keeps no per-line state: false.
  bool parse(const TextBuffer&) override { return false; }
  std::vector<LineToken> getLineTokens(const TextBuffer&, std::int64_t,
                                       const EditorTheme&) override {
    return {};
  }
  std::vector<FoldRange> getFoldRanges(const TextBuffer&) const override { return {}; }
  std::optional<std::int64_t> findMatchingBracket(const TextBuffer&, std::int64_t) const override {
    return std::nullopt;
  }
  // An empty list, the same one on every call.
  const std::vector<std::string>& getSupportedLanguages() const override;
  bool hasLanguage(std::string_view) const override { return false; }
};

// The process's one no-op engine.
NoOpSyntaxEngine& noOpSyntaxEngine();

}  // namespace zanfo::editor

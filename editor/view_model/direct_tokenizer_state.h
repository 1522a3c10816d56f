#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/core/tokenizer/character_sets.h"
#include "editor/core/tokenizer/language_tables.h"

namespace zanfo::editor {

// The colours of the direct tokenizers' tokens, by role. Code lines use the first ten, markdown
// lines string, punctuation and the last four.
enum class DirectColor : std::size_t {
  keyword,
  string,
  comment,
  variable,
  type,
  function,
  number,
  operator_,
  punctuation,
  boolLiteral,
  codeBlockBackground,
  heading,
  bold,
  markdownMarker,
};

inline constexpr std::size_t directColorCount = 14;

// One colour text ("#rrggbb") per role, in the order of DirectColor.
using DirectPalette = std::array<std::string, directColorCount>;

// The two built-in palettes: the dark one in lower-case hex, the light one in upper case.
const DirectPalette& darkDirectPalette();
const DirectPalette& lightDirectPalette();

// The character sets the code-line tokenizer tests single bytes against.
inline constexpr const ByteSet& directIdentifierChars = identifierChars;
inline constexpr const ByteSet& directUpperChars = upperCaseChars;
inline constexpr const ByteSet& directDigitChars = digitChars;
inline constexpr const ByteSet& directHexDigitChars = hexDigitChars;
inline constexpr const ByteSet& directOperatorChars = operatorChars;

// The empty keyword set, shared.
const std::shared_ptr<const KeywordList>& noDirectKeywords();

// The process-wide state of the direct tokenizers, shared by every editor: the last writer wins.
// A new record holds the values of module set-up.
// The flags count as on only when they hold exactly the number 1.
struct DirectTokenizerState {
  double directTokensEnabled = 0;
  double directMarkdownEnabled = 0;
  // Kept for the host; the visible lines work out each line's fence state themselves.
  std::optional<std::string> directFenceCache = std::string();
  DirectPalette directTokenColors = darkDirectPalette();
  // Absent when the host gave no id.
  std::optional<std::string> directLanguage = std::string();
  // "|word|word|...|", or "" for none.
  std::string directKeywords;
  // The same words as a set, so that a word costs one lookup.
  std::shared_ptr<const KeywordList> directKeywordSet = noDirectKeywords();
  // "//", "#", "--", or "" for none.
  std::string directLineComment = "//";

  // Stores the id, then the keyword text, keyword set and line comment of the language it names
  // (see directLanguageRow).
  void selectLanguage(std::optional<std::string_view> languageId);

  const std::string& color(DirectColor role) const {
    return directTokenColors[static_cast<std::size_t>(role)];
  }
  bool tokensOn() const { return directTokensEnabled == 1; }
  bool markdownOn() const { return directMarkdownEnabled == 1; }
  // Python has no block comments: no line starts inside one. Every other language, JSON
  // included, carries a "/*" comment on to the lines below until its "*/".
  bool carriesBlockComments() const { return directLanguage != "python"; }
};

// The state as it stands; valid for the life of the process.
const DirectTokenizerState& directTokenizerState();

// The host's setters. They only assign, validate nothing and notify nobody; the next lines
// tokenized see the change, in every editor.
// Only the number 1 selects the light palette; anything else the dark one.
void setZorvaTokenTheme(double isLight);
void setZorvaMarkdownState(double isMarkdown, std::optional<std::string_view> fenceCache);
void setZorvaDirectTokens(double enabled);
// Stores the id, then the keyword text and line comment of the language it names (compared
// byte for byte); an unknown or absent id, "markdown" among them, gets no keywords and "//".
void setZorvaLanguageState(std::optional<std::string_view> languageId);

// The keyword text and line comment the direct tokenizer uses for an id.
struct DirectLanguageRow {
  std::string keywords;
  std::shared_ptr<const KeywordList> keywordSet;
  std::string_view lineComment;
};
DirectLanguageRow directLanguageRow(std::optional<std::string_view> languageId);

// Module set-up in the editor's start-up order, before any editor exists; later calls do
// nothing.
void initViewModelDirectTokenizer();
// Tests only: back to the values set-up gives.
void resetViewModelDirectTokenizer();

}  // namespace zanfo::editor

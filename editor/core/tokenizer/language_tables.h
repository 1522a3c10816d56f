#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zanfo::editor {

// The keywords of one language, in the table's order, with a hash set beside the list so that
// classifying a word costs one lookup. Comparison is exact and case-sensitive.
class KeywordList {
 public:
  explicit KeywordList(std::vector<std::string> words);
  KeywordList(const KeywordList&) = delete;
  KeywordList& operator=(const KeywordList&) = delete;

  const std::vector<std::string>& words() const { return _words; }
  bool contains(std::string_view word) const { return _lookup.contains(word); }

 private:
  std::vector<std::string> _words;
  // Views into _words, which never changes after construction.
  std::unordered_set<std::string_view> _lookup;
};

// One row of the language table. Languages that share a list share the one object.
struct LanguageRow {
  std::string_view id;
  std::shared_ptr<const KeywordList> keywords;
  // Empty when the language has no line comment the tokenizer recognises.
  std::string_view lineComment;
  bool isMarkdown = false;
};

// The row of a supported id, or null. Ids are compared byte by byte.
const LanguageRow* findLanguageRow(std::string_view languageId);

// The twenty supported ids in the table's order: the same list object on every call.
const std::vector<std::string>& supportedLanguages();

// The line comment an engine gets for an id outside the table.
inline constexpr std::string_view defaultLineComment = "//";

// Builds the keyword lists and the list of supported ids once; later calls do nothing. Every
// function above also builds them on first use.
void buildLanguageTables();

}  // namespace zanfo::editor

/*
 * Keeps the one process-wide record that tells the direct tokenizers which colours, keywords and
 * line comment to use. The setters write into a single function-local static, and readers get a
 * const reference to that same object, so a change shows at the next read. Choosing a language
 * goes through directLanguageRow, which turns an id into a word set, the same words as one text,
 * and a comment marker. Palettes and the shared keyword lists are built on first use and then
 * kept.
 */
#include "editor/view_model/direct_tokenizer_state.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {

namespace {

struct PaletteRow {
  DirectColor role;
  std::string_view dark;
  std::string_view light;
};

// The one table of the direct tokenizers' colours.
constexpr std::array<PaletteRow, directColorCount> paletteRows = {{
    {DirectColor::keyword, "#569cd6", "#0000FF"},
    {DirectColor::string, "#ce9178", "#A31515"},
    {DirectColor::comment, "#6a9955", "#008000"},
    {DirectColor::variable, "#9cdcfe", "#001080"},
    {DirectColor::type, "#4ec9b0", "#267F99"},
    {DirectColor::function, "#dcdcaa", "#795E26"},
    {DirectColor::number, "#b5cea8", "#098658"},
    {DirectColor::operator_, "#d4d4d4", "#000000"},
    {DirectColor::punctuation, "#d4d4d4", "#333333"},
    {DirectColor::boolLiteral, "#569cd6", "#0000FF"},
    {DirectColor::codeBlockBackground, "#282830", "#F0F0F0"},
    {DirectColor::heading, "#4fc1ff", "#0070C1"},
    {DirectColor::bold, "#d7ba7d", "#795E26"},
    {DirectColor::markdownMarker, "#569cd6", "#0000FF"},
}};

DirectPalette makePalette(bool light) {
  DirectPalette palette;
  // Each row is stored at the index of its role, so the order of the rows does not matter. A row
  // left out of the table would be zero-filled, count as keyword and overwrite that colour with an
  // empty text.
  for (const PaletteRow& row : paletteRows)
    palette[static_cast<std::size_t>(row.role)] = std::string(light ? row.light : row.dark);
  return palette;
}

// The direct tokenizer's sql words differ from the syntax engine's: 35 words, each in lower and
// in upper case.
std::shared_ptr<const KeywordList> directSqlKeywords() {
  static const auto list = std::make_shared<const KeywordList>(std::vector<std::string>{
      "select", "SELECT", "from",   "FROM",   "where", "WHERE",  "insert", "INSERT", "into",
      "INTO",   "update", "UPDATE", "set",    "SET",   "delete", "DELETE", "create", "CREATE",
      "table",  "TABLE",  "drop",   "DROP",   "alter", "ALTER",  "join",   "JOIN",   "left",
      "LEFT",   "right",  "RIGHT",  "inner",  "INNER", "outer",  "OUTER",  "on",     "ON",
      "as",     "AS",     "and",    "AND",    "or",    "OR",     "not",    "NOT",    "null",
      "NULL",   "is",     "IS",     "in",     "IN",    "order",  "ORDER",  "by",     "BY",
      "group",  "GROUP",  "having", "HAVING", "limit", "LIMIT",  "values", "VALUES", "true",
      "TRUE",   "false",  "FALSE",  "begin",  "BEGIN", "end",    "END",
  });
  return list;
}

// Bars stand on both sides of every word, so a search for "|in|" cannot match inside "|inner|". An
// empty list gives "" rather than a lone "|".
std::string keywordText(const KeywordList& list) {
  if (list.words().empty()) return {};
  std::string text = "|";
  for (const std::string& word : list.words()) {
    text += word;
    text += '|';
  }
  return text;
}

// Built at the first call, whose member defaults in turn build the dark palette and the empty
// keyword set.
DirectTokenizerState& mutableState() {
  static DirectTokenizerState state;
  return state;
}

}  // namespace

const std::shared_ptr<const KeywordList>& noDirectKeywords() {
  static const std::shared_ptr<const KeywordList> list =
      std::make_shared<const KeywordList>(std::vector<std::string>{});
  return list;
}

const DirectPalette& darkDirectPalette() {
  static const DirectPalette palette = makePalette(false);
  return palette;
}

const DirectPalette& lightDirectPalette() {
  static const DirectPalette palette = makePalette(true);
  return palette;
}

const DirectTokenizerState& directTokenizerState() {
  return mutableState();
}

DirectLanguageRow directLanguageRow(std::optional<std::string_view> languageId) {
  // The syntax engine's table serves every id the direct tokenizer knows, with the same words
  // and line comments, except markdown (which the direct tokenizer treats as any unknown id)
  // and the sql words.
  const LanguageRow* row =
      languageId && *languageId != "markdown" ? findLanguageRow(*languageId) : nullptr;
  // An absent id ends here too, so the dereferences of languageId below always have a value.
  if (row == nullptr) return {"", noDirectKeywords(), "//"};
  auto set = *languageId == "sql" ? directSqlKeywords() : row->keywords;
  // The text has to be made before the next line moves the set away.
  std::string text = keywordText(*set);
  return {std::move(text), std::move(set), row->lineComment};
}

void setZorvaTokenTheme(double isLight) {
  // The comparison is exact: 0, 2 and NaN all give the dark palette. The chosen palette is copied
  // into the state.
  mutableState().directTokenColors = isLight == 1 ? lightDirectPalette() : darkDirectPalette();
}

void setZorvaMarkdownState(double isMarkdown, std::optional<std::string_view> fenceCache) {
  DirectTokenizerState& state = mutableState();
  state.directMarkdownEnabled = isMarkdown;
  state.directFenceCache =
      fenceCache ? std::optional<std::string>(std::string(*fenceCache)) : std::nullopt;
}

void setZorvaDirectTokens(double enabled) {
  mutableState().directTokensEnabled = enabled;
}

void setZorvaLanguageState(std::optional<std::string_view> languageId) {
  mutableState().selectLanguage(languageId);
}

void DirectTokenizerState::selectLanguage(std::optional<std::string_view> languageId) {
  directLanguage = languageId ? std::optional<std::string>(std::string(*languageId)) : std::nullopt;
  DirectLanguageRow row = directLanguageRow(languageId);
  directKeywords = std::move(row.keywords);
  directKeywordSet = std::move(row.keywordSet);
  // The row holds only a view of the marker, so the state takes its own copy.
  directLineComment = std::string(row.lineComment);
}

void initViewModelDirectTokenizer() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initViewModelDirectTokenizer", [] {
    buildLanguageTables();
    (void)mutableState();
  });
}

void resetViewModelDirectTokenizer() {
  // Assigns over the existing object, so references handed out earlier stay valid and see the
  // defaults. The set-up flag is left alone.
  mutableState() = DirectTokenizerState{};
}

}  // namespace zanfo::editor

/*
 * Holds the keyword lists and the table that ties each supported language id to a list, a line
 * comment and the markdown flag. Everything is built together by the first call that reaches
 * languageTables and is not changed afterwards, so the lookups can hand out pointers and
 * references into it instead of copies. The list of supported ids is derived from the rows, which
 * keeps the two in agreement.
 */
#include "editor/core/tokenizer/language_tables.h"

#include <utility>

#include "base/ascii_case.h"

namespace zanfo::editor {

// Fills the set with views of the strings in _words; the parameter has been moved from by then. A
// short string may keep its characters inside the string object itself, so adding words later,
// which can move the elements, would leave views dangling. The vector must therefore be complete
// before the first insert.
KeywordList::KeywordList(std::vector<std::string> words) : _words(std::move(words)) {
  _lookup.reserve(_words.size());
  for (const std::string& word : _words)
    _lookup.insert(word);
}

namespace {

using Words = std::vector<std::string>;

// The list is created on the heap and stays at one address, so the rows can copy and move their
// shared pointers while the views inside the list stay valid.
std::shared_ptr<const KeywordList> makeList(Words words) {
  return std::make_shared<const KeywordList>(std::move(words));
}

// Every word in lower case and then in upper case; a word with only its first letter in
// capitals is no keyword.
Words inBothCases(const Words& lowerCase) {
  // "select", "from" becomes "select", "SELECT", "from", "FROM": two entries for each word, which
  // is what the reserve counts on.
  Words words;
  words.reserve(lowerCase.size() * 2);
  for (const std::string& word : lowerCase) {
    words.push_back(word);
    words.push_back(asciiUppered(word));
  }
  return words;
}

struct LanguageTables {
  std::vector<LanguageRow> rows;
  std::vector<std::string> supported;
};

// Makes each list once and then refers to it from the rows by pointer, so a change to a list
// reaches every language whose row names it. A new language needs a row and, unless it shares one,
// a list.
LanguageTables makeLanguageTables() {
  const auto typescript = makeList({
      "import",     "export",    "from",     "const",   "let",       "var",    "function",
      "return",     "if",        "else",     "for",     "while",     "do",     "switch",
      "case",       "break",     "continue", "new",     "this",      "class",  "extends",
      "implements", "interface", "type",     "enum",    "namespace", "module", "declare",
      "abstract",   "readonly",  "public",   "private", "protected", "static", "async",
      "await",      "try",       "catch",    "finally", "throw",     "typeof", "instanceof",
      "in",         "of",        "as",       "is",      "keyof",     "void",   "null",
      "undefined",  "true",      "false",    "default", "yield",     "super",  "delete",
  });
  // Matching is case-sensitive, so True, False and None stand here with their capitals, and "true"
  // is no keyword in Python.
  const auto python = makeList({
      "import",  "from",  "def",   "class",    "return", "if",     "elif",     "else",
      "for",     "while", "break", "continue", "pass",   "raise",  "try",      "except",
      "finally", "with",  "as",    "lambda",   "yield",  "global", "nonlocal", "assert",
      "del",     "in",    "not",   "and",      "or",     "is",     "True",     "False",
      "None",    "async", "await", "print",    "self",
  });
  const auto rust = makeList({
      "fn",     "let",      "mut",    "const", "static", "struct", "enum", "impl",
      "trait",  "pub",      "use",    "mod",   "crate",  "super",  "self", "Self",
      "where",  "if",       "else",   "match", "loop",   "while",  "for",  "in",
      "break",  "continue", "return", "as",    "ref",    "move",   "type", "unsafe",
      "extern", "async",    "await",  "dyn",   "true",   "false",
  });
  const auto html = makeList(
      {"doctype", "html", "head", "body", "div", "span", "script", "style", "link", "meta"});
  // Names of at-rules, written without the @ that precedes them in a style sheet.
  const auto css = makeList({"import", "media", "keyframes", "font-face", "supports", "charset"});
  const auto json = makeList({"true", "false", "null"});
  // Empty but not null. Markdown lines are coloured without consulting the list, yet the engine
  // still stores it and hands it out through keywords().
  const auto markdown = makeList({});
  const auto go = makeList({
      "package",   "import", "func",  "return", "var",     "const",  "type",     "struct",
      "interface", "map",    "chan",  "go",     "defer",   "select", "case",     "default",
      "if",        "else",   "for",   "range",  "switch",  "break",  "continue", "fallthrough",
      "goto",      "true",   "false", "nil",    "make",    "new",    "len",      "cap",
      "append",    "delete", "copy",  "panic",  "recover",
  });
  const auto java = makeList({
      "import",  "package",      "class",    "interface", "extends",  "implements", "public",
      "private", "protected",    "static",   "final",     "abstract", "void",       "int",
      "long",    "double",       "float",    "boolean",   "char",     "byte",       "short",
      "return",  "if",           "else",     "for",       "while",    "do",         "switch",
      "case",    "break",        "continue", "default",   "new",      "this",       "super",
      "try",     "catch",        "finally",  "throw",     "throws",   "instanceof", "enum",
      "assert",  "synchronized", "volatile", "transient", "native",   "null",       "true",
      "false",
  });
  const auto swift = makeList({
      "import",  "class",    "struct",      "enum",     "protocol",    "extension",
      "func",    "var",      "let",         "return",   "if",          "else",
      "guard",   "switch",   "case",        "default",  "for",         "in",
      "while",   "repeat",   "break",       "continue", "fallthrough", "do",
      "try",     "catch",    "throw",       "throws",   "rethrows",    "public",
      "private", "internal", "fileprivate", "open",     "static",      "override",
      "final",   "mutating", "nonmutating", "lazy",     "weak",        "unowned",
      "self",    "Self",     "super",       "nil",      "true",        "false",
      "as",      "is",       "init",        "deinit",   "typealias",   "associatedtype",
      "where",   "async",    "await",
  });
  const auto shell = makeList({
      "if",      "then",  "else",  "elif",     "fi",     "for",    "while",  "do",       "done",
      "case",    "esac",  "in",    "function", "return", "local",  "export", "readonly", "declare",
      "typeset", "unset", "shift", "exit",     "echo",   "printf", "read",   "test",     "set",
      "source",  "eval",  "exec",  "true",     "false",  "cd",     "pwd",    "pushd",    "popd",
  });
  const auto ruby = makeList({
      "def",     "class",  "module",      "end",         "if",
      "elsif",   "else",   "unless",      "while",       "until",
      "for",     "do",     "begin",       "rescue",      "ensure",
      "raise",   "return", "yield",       "require",     "require_relative",
      "include", "extend", "attr_reader", "attr_writer", "attr_accessor",
      "self",    "super",  "nil",         "true",        "false",
      "and",     "or",     "not",         "puts",        "print",
      "p",       "lambda", "proc",        "new",
  });
  const auto php = makeList({
      "function",  "class",   "interface", "trait",   "extends", "implements", "public", "private",
      "protected", "static",  "abstract",  "final",   "return",  "if",         "else",   "elseif",
      "for",       "foreach", "while",     "do",      "switch",  "case",       "break",  "continue",
      "default",   "match",   "new",       "echo",    "print",   "var",        "const",  "use",
      "namespace", "try",     "catch",     "finally", "throw",   "null",       "true",   "false",
      "array",     "list",    "isset",     "unset",   "empty",
  });
  const auto yaml = makeList({"true", "false", "null", "yes", "no", "on", "off"});
  const auto toml = makeList({"true", "false"});
  const auto sql = makeList(inBothCases({
      "select",  "from",       "where",      "insert",   "into",        "values",  "update",
      "set",     "delete",     "create",     "table",    "drop",        "alter",   "index",
      "view",    "join",       "left",       "right",    "inner",       "outer",   "on",
      "as",      "and",        "or",         "not",      "null",        "is",      "in",
      "between", "like",       "order",      "by",       "group",       "having",  "limit",
      "offset",  "union",      "all",        "distinct", "count",       "sum",     "avg",
      "min",     "max",        "exists",     "case",     "when",        "then",    "else",
      "end",     "begin",      "commit",     "rollback", "transaction", "primary", "key",
      "foreign", "references", "constraint", "default",  "true",        "false",
  }));
  const auto xml = makeList({"xml", "xmlns", "version", "encoding", "standalone"});

  LanguageTables tables;
  // A row that leaves out the fourth field keeps isMarkdown at its default, false. The ids and
  // line comments are views of string literals, which live as long as the program, so copying or
  // moving a row does not invalidate them.
  tables.rows = {
      {"typescript", typescript, "//"},
      {"javascript", typescript, "//"},
      {"python", python, "#"},
      {"rust", rust, "//"},
      {"html", html, ""},
      {"css", css, ""},
      {"json", json, ""},
      {"markdown", markdown, "", true},
      {"c", rust, "//"},
      {"cpp", rust, "//"},
      {"go", go, "//"},
      {"java", java, "//"},
      {"swift", swift, "//"},
      {"shell", shell, "#"},
      {"ruby", ruby, "#"},
      {"php", php, "//"},
      {"yaml", yaml, "#"},
      {"toml", toml, "#"},
      {"sql", sql, "--"},
      {"xml", xml, ""},
  };
  // Made from the rows in their order, so findLanguageRow finds a row for every id listed, and a
  // new row needs no second entry elsewhere.
  for (const LanguageRow& row : tables.rows)
    tables.supported.emplace_back(row.id);
  return tables;
}

// The function-local static is initialised by the first call; another thread that calls meanwhile
// waits until the tables are complete. Later calls only return the reference.
const LanguageTables& languageTables() {
  static const LanguageTables tables = makeLanguageTables();
  return tables;
}

}  // namespace

// Searches the rows from the top, which is cheap for twenty entries; the engine does it when a
// language is set or checked, not for each line. The pointer stays valid until the program ends,
// because the rows are never changed after they are built.
const LanguageRow* findLanguageRow(std::string_view languageId) {
  for (const LanguageRow& row : languageTables().rows) {
    if (row.id == languageId) return &row;
  }
  return nullptr;
}

const std::vector<std::string>& supportedLanguages() {
  return languageTables().supported;
}

// The result is dropped: the call is made to run the initialiser early, so that no later lookup
// has to pay for it.
void buildLanguageTables() {
  (void)languageTables();
}

}  // namespace zanfo::editor

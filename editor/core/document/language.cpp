/*
 * Finds a document's language from the extension at the end of its URI, looked up in a fixed
 * table, with "plaintext" as the answer when no row fits.
 */
#include <string>
#include <string_view>

#include "base/ascii_case.h"
#include "editor/core/document/document.h"

namespace zanfo::editor {
namespace {

struct LanguageRow {
  std::string_view extension;
  std::string_view languageId;
};

// Extensions stand without their dot and in lower case, because the lookup lowers the URI's
// extension and then compares for equality; a row with a capital letter would never match.
constexpr LanguageRow languageTable[] = {
    {"ts", "typescript"},
    {"tsx", "typescript"},
    {"js", "javascript"},
    {"jsx", "javascript"},
    {"mjs", "javascript"},
    {"cjs", "javascript"},
    {"py", "python"},
    {"pyw", "python"},
    {"rs", "rust"},
    {"go", "go"},
    {"c", "c"},
    {"h", "c"},
    {"cpp", "cpp"},
    {"cxx", "cpp"},
    {"cc", "cpp"},
    {"hpp", "cpp"},
    {"hxx", "cpp"},
    {"html", "html"},
    {"htm", "html"},
    {"css", "css"},
    {"scss", "css"},
    {"less", "css"},
    {"json", "json"},
    {"jsonc", "json"},
    {"md", "markdown"},
    {"markdown", "markdown"},
    {"yaml", "yaml"},
    {"yml", "yaml"},
    {"xml", "xml"},
    {"svg", "xml"},
    {"sh", "shell"},
    {"bash", "shell"},
    {"zsh", "shell"},
    {"sql", "sql"},
    {"toml", "toml"},
    {"txt", "plaintext"},
};

}  // namespace

std::string EditorDocument::detectLanguage(std::string_view uri) {
  // The last dot of the whole name counts, not only of its last path segment.
  const std::size_t dot = uri.rfind('.');
  // No dot at all, as in "Makefile", or nothing after the last one, as in "notes.", means there is
  // no extension to look up.
  if (dot == std::string_view::npos || dot + 1 == uri.size()) return "plaintext";
  // "src/Main.CPP" gives "cpp" here, and "a.tar.gz" gives "gz".
  const std::string extension = asciiLowered(std::string(uri.substr(dot + 1)));
  for (const LanguageRow& row : languageTable) {
    if (row.extension == extension) return std::string(row.languageId);
  }
  return "plaintext";
}

}  // namespace zanfo::editor

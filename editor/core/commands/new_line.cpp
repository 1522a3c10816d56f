#include "editor/core/commands/new_line.h"

#include <string>
#include <utility>

#include "editor/core/commands/editing_helpers.h"

namespace zanfo::editor {

namespace {

using namespace editing;

constexpr std::string_view kIndentStep = "  ";

// Whether the last byte before the column that is not a space or a tab is an opening brace.
bool followsOpenBrace(std::string_view line, std::int64_t column) {
  for (std::int64_t at = column - 1; at >= 0; --at) {
    const int byte = byteAt(line, at);
    if (byte == ' ' || byte == '\t') continue;
    return byte == '{';
  }
  return false;
}

}  // namespace

NewLine newLineAt(std::string_view lineText, std::int64_t column) {
  const std::string_view indent = getIndentation(lineText);
  const auto width = static_cast<std::int64_t>(indent.size());
  const auto stepped = width + static_cast<std::int64_t>(kIndentStep.size());
  // Appended piece by piece: GCC 12 at -O3 warns falsely on "\n" + std::string(indent).
  std::string breakAndIndent(1, '\n');
  breakAndIndent += indent;
  if (byteAt(lineText, column - 1) == '{' && byteAt(lineText, column) == '}') {
    std::string text = breakAndIndent;
    text += kIndentStep;
    text += breakAndIndent;
    return {std::move(text), stepped};
  }
  if (followsOpenBrace(lineText, column))
    return {breakAndIndent + std::string(kIndentStep), stepped};
  return {std::move(breakAndIndent), width};
}

}  // namespace zanfo::editor

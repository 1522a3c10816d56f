#include "editor/core/commands/new_line.h"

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
  const std::string breakAndIndent = "\n" + std::string(indent);
  if (byteAt(lineText, column - 1) == '{' && byteAt(lineText, column) == '}')
    return {breakAndIndent + std::string(kIndentStep) + breakAndIndent, stepped};
  if (followsOpenBrace(lineText, column))
    return {breakAndIndent + std::string(kIndentStep), stepped};
  return {breakAndIndent, width};
}

}  // namespace zanfo::editor

/*
 * Builds the text that a line break at a column inserts: the break, the line's own leading blanks
 * and, when the last non-blank before the column is an opening brace, one more step.
 */
#include "editor/view_model/new_line.h"

#include <optional>

namespace zanfo::editor {

namespace {

constexpr std::string_view kIndentStep = "  ";

std::optional<char> byteAt(std::string_view line, std::int64_t column) {
  if (column < 0 || column >= static_cast<std::int64_t>(line.size())) return std::nullopt;
  return line[static_cast<std::size_t>(column)];
}

}  // namespace

NewLine newLineAt(std::string_view lineText, std::int64_t column) {
  // On a line of blanks alone the search gives npos, and substr then takes the whole line as the
  // indent.
  const std::string_view indent = lineText.substr(0, lineText.find_first_not_of(" \t"));
  const auto width = static_cast<std::int64_t>(indent.size());
  bool opensBlock = false;
  for (std::int64_t at = column - 1; at >= 0; --at) {
    const char c = lineText[static_cast<std::size_t>(at)];
    if (c == ' ' || c == '\t') continue;
    opensBlock = c == '{';
    break;
  }
  NewLine newLine{"\n", width};
  newLine.text += indent;
  // The closing brace gets its own line: "  {}" split at column 3 has width 2, so the caret goes
  // to column 4.
  if (byteAt(lineText, column - 1) == '{' && byteAt(lineText, column) == '}') {
    newLine.text += kIndentStep;
    newLine.text += '\n';
    newLine.text += indent;
    newLine.column = width + 2;
  } else if (opensBlock) {
    newLine.text += kIndentStep;
    newLine.column = width + 2;
  }
  return newLine;
}

}  // namespace zanfo::editor

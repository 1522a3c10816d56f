/*
 * Turns selections, search matches, diagnostics and a bracket's offset into coloured spans for a
 * single line. Each list function walks its whole list, skips what does not touch the line and
 * keeps the list's order, so a caller asks again for every line it draws. Selections and
 * diagnostics take their colours from the theme, the other two from the constants below.
 */
#include "editor/view_model/decorations.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {
namespace {

// Search and bracket backgrounds have fixed colours, readable on both built-in themes.
constexpr std::string_view kCurrentMatchBackground = "#515c6a";
// Shared by ordinary matches and brackets, so a change here recolours both.
constexpr std::string_view kMatchBackground = "#3a3d41";

// Groups the severities as underlineColour does; the two must change together, or an underline's
// type and colour disagree. Hint counts as info.
DecorationType underlineFor(DiagnosticSeverity severity) {
  switch (severity) {
    case DiagnosticSeverity::error:
      return DecorationType::underlineError;
    case DiagnosticSeverity::warning:
      return DecorationType::underlineWarning;
    case DiagnosticSeverity::info:
    case DiagnosticSeverity::hint:
      break;
  }
  return DecorationType::underlineInfo;
}

const std::string& underlineColour(DiagnosticSeverity severity, const EditorTheme& theme) {
  switch (severity) {
    case DiagnosticSeverity::error:
      return theme.errorForeground;
    case DiagnosticSeverity::warning:
      return theme.warningForeground;
    case DiagnosticSeverity::info:
    case DiagnosticSeverity::hint:
      break;
  }
  return theme.infoForeground;
}

}  // namespace

// The views point at string literals, so they stay valid however long a caller keeps them.
std::string_view decorationTypeText(DecorationType type) {
  switch (type) {
    case DecorationType::background:
      return "background";
    case DecorationType::underlineError:
      return "underline-error";
    case DecorationType::underlineWarning:
      return "underline-warning";
    case DecorationType::underlineInfo:
      break;
  }
  return "underline-info";
}

std::vector<LineDecoration> selectionDecorations(std::span<const SelectionRange> selections,
                                                 std::int64_t lineNumber, std::int64_t lineLength,
                                                 const EditorTheme& theme) {
  std::vector<LineDecoration> decorations;
  for (const SelectionRange& selection : selections) {
    if (lineNumber < selection.startLine || lineNumber > selection.endLine) continue;
    const std::int64_t start = lineNumber == selection.startLine ? selection.startColumn : 0;
    const std::int64_t end = lineNumber == selection.endLine ? selection.endColumn : lineLength;
    // Drops the last line of a selection that ends at column 0, and empty lines in the middle of
    // one.
    if (start < end) {
      decorations.push_back(
          {start, end, DecorationType::background, theme.selectionBackground, std::nullopt});
    }
  }
  return decorations;
}

std::vector<LineDecoration> searchDecorations(std::span<const SearchMatch> matches,
                                              std::int64_t currentMatchIndex,
                                              std::int64_t lineNumber) {
  std::vector<LineDecoration> decorations;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const SearchMatch& match = matches[i];
    if (match.line != lineNumber) continue;
    // The index counts through the whole list, not through this line's matches, so it is compared
    // with i, which also advances over skipped matches.
    const bool current = static_cast<std::int64_t>(i) == currentMatchIndex;
    decorations.push_back({match.column, match.column + match.length, DecorationType::background,
                           std::string(current ? kCurrentMatchBackground : kMatchBackground),
                           std::nullopt});
  }
  return decorations;
}

std::vector<LineDecoration> diagnosticDecorations(std::span<const Diagnostic> diagnostics,
                                                  std::int64_t lineNumber,
                                                  const EditorTheme& theme) {
  std::vector<LineDecoration> decorations;
  for (const Diagnostic& diagnostic : diagnostics) {
    if (lineNumber < diagnostic.line || lineNumber > diagnostic.endLine) continue;
    const std::int64_t start = lineNumber == diagnostic.line ? diagnostic.column : 0;
    const std::int64_t end = lineNumber == diagnostic.endLine ? diagnostic.endColumn : kPastLineEnd;
    decorations.push_back({start, end, underlineFor(diagnostic.severity),
                           underlineColour(diagnostic.severity, theme), diagnostic.message});
  }
  return decorations;
}

std::optional<LineDecoration> bracketMatchDecoration(std::int64_t bracketOffset,
                                                     std::int64_t lineStartOffset) {
  const std::int64_t column = bracketOffset - lineStartOffset;
  // Only the line's start can be checked, as its length is not passed: the caller picks the line
  // that holds the bracket. Offset 57 on a line starting at 50 gives [7, 8).
  if (column < 0) return std::nullopt;
  return LineDecoration{column, column + 1, DecorationType::background,
                        std::string(kMatchBackground), std::nullopt};
}

void initViewModelDecorations() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the functions above depend only on their arguments.
  setUpModuleOnce(setUp, "initViewModelDecorations");
}

}  // namespace zanfo::editor

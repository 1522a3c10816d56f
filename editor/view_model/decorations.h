#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/cursor/selection.h"
#include "editor/core/search/search_match.h"
#include "editor/core/tokenizer/editor_theme.h"
#include "editor/view_model/diagnostic.h"

namespace zanfo::editor {

// The end column of a decoration that goes on past the end of its line.
inline constexpr std::int64_t kPastLineEnd = std::numeric_limits<std::int64_t>::max();

enum class DecorationType { background, underlineError, underlineWarning, underlineInfo };

// "background", "underline-error", "underline-warning" or "underline-info".
std::string_view decorationTypeText(DecorationType type);

// One coloured span of one line: the byte columns [startColumn, endColumn).
struct LineDecoration {
  std::int64_t startColumn = 0;
  // kPastLineEnd for a diagnostic that goes on past this line.
  std::int64_t endColumn = 0;
  DecorationType type = DecorationType::background;
  std::string color;
  // Diagnostics only: the diagnostic's message.
  std::optional<std::string> hoverMessage = std::nullopt;

  bool operator==(const LineDecoration&) const = default;
};

// The backgrounds the selections give one line of lineLength bytes, in the selections' order:
// a selection's first line from its start column, its middle lines whole, its last line up to
// its end column. An empty span gives nothing; nothing is merged or clamped.
std::vector<LineDecoration> selectionDecorations(std::span<const SelectionRange> selections,
                                                 std::int64_t lineNumber, std::int64_t lineLength,
                                                 const EditorTheme& theme);

// The backgrounds of the matches that start on the line, each over its whole length (which may
// reach past the line's end); the current match is brighter. Any currentMatchIndex that is no
// index of the list marks none.
std::vector<LineDecoration> searchDecorations(std::span<const SearchMatch> matches,
                                              std::int64_t currentMatchIndex,
                                              std::int64_t lineNumber);

// The underlines the diagnostics give the line, with their messages: a diagnostic's first line
// from its column, the lines after it from 0, up to its end column on its last line and past the
// line's end (kPastLineEnd) before it. A diagnostic of width 0 still gives an underline.
std::vector<LineDecoration> diagnosticDecorations(std::span<const Diagnostic> diagnostics,
                                                  std::int64_t lineNumber,
                                                  const EditorTheme& theme);

// The one-byte background of a bracket at an offset of the text, on the line that starts at
// lineStartOffset; none when the bracket lies before the line.
std::optional<LineDecoration> bracketMatchDecoration(std::int64_t bracketOffset,
                                                     std::int64_t lineStartOffset);

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initViewModelDecorations();

}  // namespace zanfo::editor

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/folding/line_fold_state.h"
#include "editor/view_model/diagnostic.h"

namespace zanfo::editor {

// The gutter's four optional sections; each adds a fixed width when it is on.
struct GutterConfig {
  // Digits of the line count (at least two) plus 16.
  bool showLineNumbers = true;
  // 16.
  bool showFoldIndicators = true;
  // 16.
  bool showBreakpoints = false;
  // 4.
  bool showDiffMarkers = true;

  bool operator==(const GutterConfig&) const = default;
};

// The options a caller sets; the absent ones keep their defaults.
struct GutterConfigChange {
  std::optional<bool> showLineNumbers = std::nullopt;
  std::optional<bool> showFoldIndicators = std::nullopt;
  std::optional<bool> showBreakpoints = std::nullopt;
  std::optional<bool> showDiffMarkers = std::nullopt;
};

// The defaults: line numbers, fold indicators and diff markers, no breakpoints.
const GutterConfig& defaultGutterConfig();

enum class GutterItemType {
  lineNumber,
  foldIndicator,
  breakpoint,
  diffAdded,
  diffModified,
  diffDeleted,
  diagnosticError,
  diagnosticWarning,
};

// "line-number", "fold-indicator", "breakpoint", "diff-added", "diff-modified", "diff-deleted",
// "diagnostic-error" or "diagnostic-warning".
std::string_view gutterItemTypeText(GutterItemType type);

// One mark beside one line. Which of the optional fields are present depends on the type: text
// for a line number; icon for a fold indicator, a breakpoint and a diagnostic; color for a
// breakpoint, a diff marker and a diagnostic.
struct GutterItem {
  GutterItemType type = GutterItemType::lineNumber;
  std::optional<std::string> text = std::nullopt;
  std::optional<std::string> icon = std::nullopt;
  std::optional<std::string> color = std::nullopt;

  bool operator==(const GutterItem&) const = default;
};

// How a line differs from the text it is compared with.
enum class LineDiffMark { added, modified, deleted };

// The strip left of the text: how wide it is and which marks stand beside a line.
class GutterRenderer {
 public:
  // The defaults with the options the change sets; the config is this renderer's own copy.
  explicit GutterRenderer(const std::optional<GutterConfigChange>& config = std::nullopt);

  // The advance of one character of the editor font, in the unit of the gutter's width; 8 until
  // set. Taken as given.
  void setCharWidth(double width) { _charWidth = width; }

  // The width for a document of lineCount lines: the line numbers reserve at least two digits,
  // so a count of 0 reserves as much as one of 1.
  double computeGutterWidth(std::int64_t lineCount) const;

  // At most five items, in this order: line number (lineNumber + 1), fold indicator, breakpoint,
  // diff marker, diagnostic; each when its option is on and the line has that mark. Errors and
  // warnings are shown whatever the options; infos and hints never.
  std::vector<GutterItem> getGutterItems(std::int64_t lineNumber, LineFoldState foldState,
                                         bool hasBreakpoint, std::optional<LineDiffMark> diffMark,
                                         std::optional<DiagnosticSeverity> severity) const;

  const GutterConfig& config() const { return _config; }
  double charWidth() const { return _charWidth; }

 private:
  GutterConfig _config;
  double _charWidth = 8;
};

// Module set-up in the editor's start-up order: creates the default config. Later calls do
// nothing.
void initViewModelGutter();

}  // namespace zanfo::editor

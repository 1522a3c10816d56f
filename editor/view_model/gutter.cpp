/*
 * Works out the width of the strip beside the text and the marks for one line. Both answers read
 * the same config, so a section that is off takes no width and gives no items, while diagnostics
 * ignore the config and add no width. The config is settled in the constructor; after that the
 * character width is the one value that can change. Nothing about a line is remembered, so the
 * caller passes its marks at each call.
 */
#include "editor/view_model/gutter.h"

#include <atomic>

#include "base/module_set_up.h"

namespace zanfo::editor {
namespace {

// Serves the fold and the breakpoint section alike. These widths are added to multiples of the
// character width, so they share its unit.
constexpr double kSectionWidth = 16;
constexpr double kLineNumberPadding = 16;
constexpr double kDiffMarkerWidth = 4;

// Decimal digits of the count, at least two. Counted in integers: a floating logarithm can round
// a power of ten to the wrong side.
std::int64_t lineNumberDigits(std::int64_t lineCount) {
  // A count of 1000 is divided down through 100 and 10 to 1, giving 4 digits. Counts below 10,
  // zero and negative ones included, skip the loop and are raised to 2 at the end.
  std::int64_t digits = 1;
  for (std::int64_t rest = lineCount; rest >= 10; rest /= 10)
    ++digits;
  return digits < 2 ? 2 : digits;
}

// The last case leaves the switch for the final return, so the function ends in a return for every
// path.
GutterItem diffItem(LineDiffMark mark) {
  switch (mark) {
    case LineDiffMark::added:
      return {.type = GutterItemType::diffAdded, .color = "#2ea043"};
    case LineDiffMark::deleted:
      return {.type = GutterItemType::diffDeleted, .color = "#f85149"};
    case LineDiffMark::modified:
      break;
  }
  return {.type = GutterItemType::diffModified, .color = "#0078d4"};
}

}  // namespace

const GutterConfig& defaultGutterConfig() {
  // Built at the first call and kept until the program ends, so the reference stays good and
  // callers may hold it.
  static const GutterConfig config;
  return config;
}

std::string_view gutterItemTypeText(GutterItemType type) {
  // The views point at string literals and stay valid without an owner.
  switch (type) {
    case GutterItemType::lineNumber:
      return "line-number";
    case GutterItemType::foldIndicator:
      return "fold-indicator";
    case GutterItemType::breakpoint:
      return "breakpoint";
    case GutterItemType::diffAdded:
      return "diff-added";
    case GutterItemType::diffModified:
      return "diff-modified";
    case GutterItemType::diffDeleted:
      return "diff-deleted";
    case GutterItemType::diagnosticError:
      return "diagnostic-error";
    case GutterItemType::diagnosticWarning:
      break;
  }
  return "diagnostic-warning";
}

GutterRenderer::GutterRenderer(const std::optional<GutterConfigChange>& config)
    : _config(defaultGutterConfig()) {
  if (!config) return;
  // An option that is present wins even when it is false; an absent one falls back to the value
  // copied from the defaults.
  _config.showLineNumbers = config->showLineNumbers.value_or(_config.showLineNumbers);
  _config.showFoldIndicators = config->showFoldIndicators.value_or(_config.showFoldIndicators);
  _config.showBreakpoints = config->showBreakpoints.value_or(_config.showBreakpoints);
  _config.showDiffMarkers = config->showDiffMarkers.value_or(_config.showDiffMarkers);
}

double GutterRenderer::computeGutterWidth(std::int64_t lineCount) const {
  double width = 0;
  // With the default config and character width, 1000 lines need 4 * 8 + 16 = 48, plus 16 for
  // folds and 4 for diff markers, 68 in all.
  if (_config.showLineNumbers)
    width += static_cast<double>(lineNumberDigits(lineCount)) * _charWidth + kLineNumberPadding;
  if (_config.showFoldIndicators) width += kSectionWidth;
  if (_config.showBreakpoints) width += kSectionWidth;
  if (_config.showDiffMarkers) width += kDiffMarkerWidth;
  return width;
}

std::vector<GutterItem> GutterRenderer::getGutterItems(
    std::int64_t lineNumber, LineFoldState foldState, bool hasBreakpoint,
    std::optional<LineDiffMark> diffMark, std::optional<DiagnosticSeverity> severity) const {
  std::vector<GutterItem> items;
  if (_config.showLineNumbers)
    items.push_back({.type = GutterItemType::lineNumber, .text = std::to_string(lineNumber + 1)});
  if (_config.showFoldIndicators && foldState != LineFoldState::none) {
    items.push_back(
        {.type = GutterItemType::foldIndicator,
         .icon = foldState == LineFoldState::expanded ? "chevron-down" : "chevron-right"});
  }
  if (_config.showBreakpoints && hasBreakpoint) {
    items.push_back(
        {.type = GutterItemType::breakpoint, .icon = "circle-filled", .color = "#e51400"});
  }
  if (_config.showDiffMarkers && diffMark) items.push_back(diffItem(*diffMark));
  // An absent severity equals neither value, so a line without a diagnostic passes both tests and
  // adds nothing.
  if (severity == DiagnosticSeverity::error) {
    items.push_back({.type = GutterItemType::diagnosticError, .icon = "error", .color = "#f44747"});
  } else if (severity == DiagnosticSeverity::warning) {
    items.push_back(
        {.type = GutterItemType::diagnosticWarning, .icon = "warning", .color = "#cca700"});
  }
  return items;
}

void initViewModelGutter() {
  static std::atomic<bool> setUp{false};
  // Builds the defaults ahead of their first use; a renderer made earlier would build them itself.
  setUpModuleOnce(setUp, "initViewModelGutter", [] { defaultGutterConfig(); });
}

}  // namespace zanfo::editor

/*
 * Fills in an editor's start settings and derives its theme from the result. Resolving only reads
 * the options and skips the content, while takeContent empties it, so the two can run in either
 * order.
 */
#include "editor/zorva/editor_options.h"

#include <cmath>
#include <utility>

#include "editor/view_model/theme.h"

namespace zanfo::editor::zorva {
namespace {

void takeText(const std::optional<std::string>& given, std::string& into) {
  if (given && !given->empty()) into = *given;
}

}  // namespace

ResolvedEditorOptions resolveEditorOptions(const EditorOptions& options) {
  ResolvedEditorOptions resolved;
  takeText(options.language, resolved.language);
  resolved.light = options.theme == "light";
  // NaN already fails the comparison with 0; isfinite is needed to turn away infinity.
  if (options.fontSize && *options.fontSize > 0 && std::isfinite(*options.fontSize)) {
    resolved.fontSize = *options.fontSize;
  }
  takeText(options.fontFamily, resolved.fontFamily);
  resolved.readOnly = options.readOnly.value_or(false);
  return resolved;
}

std::string takeContent(EditorOptions& options) {
  if (!options.content) return {};
  // Leaves an empty string behind, so a second call returns "".
  return std::exchange(*options.content, {});
}

EditorTheme editorThemeFor(const ResolvedEditorOptions& options) {
  EditorTheme theme = options.light ? lightTheme() : darkTheme();
  theme.fontSize = options.fontSize;
  theme.fontFamily = options.fontFamily;
  return theme;
}

}  // namespace zanfo::editor::zorva

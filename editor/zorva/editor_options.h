#pragma once

#include <memory>
#include <optional>
#include <string>

#include "editor/core/tokenizer/editor_theme.h"
#include "editor/native/ffi_bridge.h"

namespace zanfo::editor::zorva {

// How an editor starts. Every field may be left out; one that is absent or empty (0 or NaN for
// the font size) takes its default.
struct EditorOptions {
  // The initial text; "".
  std::optional<std::string> content;
  // The language of the document and of its colouring; "typescript".
  std::optional<std::string> language;
  // Exactly "light" for the light theme; anything else is dark.
  std::optional<std::string> theme;
  // The font size in view pixels; 14, also for a size that is not a positive number.
  std::optional<double> fontSize;
  // "Menlo"; a family the system lacks falls back to its fixed font.
  std::optional<std::string> fontFamily;
  // Read-only from the start; false.
  std::optional<bool> readOnly;
  // The native interface the editor's view is created and driven through; the module's own.
  std::shared_ptr<native::EditorFFI> ffi;
};

// The options with every default applied, but for the content, which the editor's buffer takes
// over (see takeContent) instead of keeping a copy for the editor's life.
struct ResolvedEditorOptions {
  std::string language = "typescript";
  bool light = false;
  double fontSize = 14;
  std::string fontFamily = "Menlo";
  bool readOnly = false;
};

ResolvedEditorOptions resolveEditorOptions(const EditorOptions& options);

// The options' content, moved out of them; "" when absent.
std::string takeContent(EditorOptions& options);

// The built-in theme the options name, its font following the options, so that the view
// model's line height (font size × 1.5) is the one the frames are drawn with.
EditorTheme editorThemeFor(const ResolvedEditorOptions& options);

}  // namespace zanfo::editor::zorva

#pragma once

#include "editor/core/tokenizer/editor_theme.h"

namespace zanfo::editor {

// The two built-in themes: shared records, built once and never changed. A holder keeps a
// reference to one of them; a view model without a theme holds the dark one.
const EditorTheme& darkTheme();
const EditorTheme& lightTheme();

// The height of one line of text in the theme's pixel unit: fontSize × lineHeight (21 for both
// built-in themes).
inline double baseLineHeightOf(const EditorTheme& theme) {
  return theme.fontSize * theme.lineHeight;
}

// Module set-up in the editor's start-up order: builds both themes, dark first. Later calls do
// nothing.
void initViewModelTheme();

}  // namespace zanfo::editor

#pragma once

#include <string_view>

#include "native_view/src/lib/live_editors.h"

namespace zanfo::native_view {

// The handle check every interface function makes before it touches an editor.

// For functions that change what is drawn: the next kolt_editor_invalidate repaints.
template <typename Action>
void with_editor(KoltEditorHandle handle, Action action) {
  if (EditorView* editor = live_editors::find(handle)) {
    action(*editor);
    editor->mark_changed();
  }
}

// For functions that change nothing drawn, or mark their changes themselves.
template <typename Action>
void with_editor_unchanged(KoltEditorHandle handle, Action action) {
  if (EditorView* editor = live_editors::find(handle)) action(*editor);
}

template <typename Query>
double answer_of(KoltEditorHandle handle, Query query) {
  const EditorView* editor = live_editors::find(handle);
  return editor == nullptr ? 0.0 : static_cast<double>(query(*editor));
}

// An absent or empty JSON list is the empty list.
inline std::string_view json_list_or_empty(std::string_view text) {
  return text.empty() ? std::string_view("[]") : text;
}

}  // namespace zanfo::native_view

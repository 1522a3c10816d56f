// The fast path's selection and clipboard commands: word, line and whole-text selection, copy,
// cut and paste, of the text the host hands in or else the view model's own clipboard text. Each
// works on the first cursor, but copy, which takes every cursor's piece (copied_text.h); with
// several cursors cut and paste go to every cursor instead (multi_cursor_editing.cpp). Without a
// selection, copy takes the cursor's line whole, cut removes it, and its paste puts it in above
// the cursor's line, as they do at several cursors.
#include <string>

#include "editor/core/commands/clipboard.h"
#include "editor/core/commands/editing.h"
#include "editor/core/cursor/word_boundary.h"
#include "editor/view_model/copied_text.h"
#include "editor/view_model/direct_path_state.h"
#include "editor/view_model/editor_view_model.h"

namespace zanfo::editor {

bool EditorViewModel::fastSelectWord() {
  CursorState& cursor = fastCursor();
  const auto [start, end] =
      getWordAtColumn(document.buffer.getLineView(cursor.line), cursor.column);
  cursor.selectionAnchor = TextPosition{cursor.line, start};
  cursor.column = end;
  cursor.desiredCell.reset();
  notifyChange();
  return true;
}

bool EditorViewModel::fastSelectLine() {
  CursorState& cursor = fastCursor();
  const TextBuffer& buffer = document.buffer;
  cursor.selectionAnchor = TextPosition{cursor.line, 0};
  if (cursor.line < buffer.getLineCount() - 1) {
    ++cursor.line;
    cursor.column = 0;
  } else {
    cursor.column = buffer.getLineLength(cursor.line);
  }
  cursor.desiredCell.reset();
  notifyChange();
  return true;
}

bool EditorViewModel::fastSelectAll() {
  CursorState& cursor = fastCursor();
  const TextBuffer& buffer = document.buffer;
  const std::int64_t last = buffer.getLineCount() - 1;
  const std::int64_t length = buffer.getLineLength(last);
  cursor.selectionAnchor = TextPosition{0, 0};
  cursor.line = last;
  cursor.column = length;
  cursor.desiredCell.reset();
  notifyChange();
  return true;
}

bool EditorViewModel::fastCopy() {
  _clipboard = copiedText(cursorManager);
  setDirectClipboard(_clipboard);
  return true;
}

bool EditorViewModel::fastCut() {
  executeCommand("editor.action.copy");
  if (!fastCursor().selectionAnchor) {
    // The line the copy took goes, as at several cursors.
    if (document.buffer.getLength() > 0)
      editAtEveryCursor(FastEditKind::other, false, [this] { removeCursorLines(_core); });
    return true;
  }
  // Only what the copy took goes, also with several cursors.
  fastDeleteLeft();
  return true;
}

CopiedShape EditorViewModel::pastedShape(const std::optional<CommandArgs>& args) const {
  if (args && args->text && !args->text->empty()) return directClipboardShapeOf(*args->text);
  return _clipboard.shape;
}

bool EditorViewModel::fastPaste(const std::optional<CommandArgs>& args) {
  // The text the host hands in (the system clipboard's) when there is one, else this view
  // model's own copy, taken as a copy: the clipboard text must not change under the insertion.
  const bool given = args && args->text && !args->text->empty();
  const std::string own = given ? std::string() : _clipboard.text;
  const std::string& clip = given ? *args->text : own;
  if (clip.empty()) return true;
  if (pastedShape(args) == CopiedShape::wholeLines && !hasFastSelection()) {
    // Whole lines go in above the cursor's line, as at several cursors.
    editAtEveryCursor(FastEditKind::other, false, [&] { pasteWholeLines(_core, clip); });
    return true;
  }
  // One entry and one bookkeeping pass for the whole paste, a replaced selection included.
  recordFastEdit(FastEditKind::other, false);
  removeFastSelection();
  insertAtFastCursor(clip);
  afterEdit();
  return true;
}

}  // namespace zanfo::editor

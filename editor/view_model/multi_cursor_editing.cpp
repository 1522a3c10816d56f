// The fast path's editing keys with several cursors: typing, Enter, Backspace, paste and cut act
// at every cursor, as the registry's commands do for typing, deleting and pasting, and each key
// is one step of the fast path's history, so that one undo brings back every cursor's text and
// the cursors themselves. A copy of whole lines is pasted above the cursors' lines, and a cut
// where no cursor selects anything takes the cursors' lines.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "editor/core/commands/clipboard.h"
#include "editor/core/commands/cursor_groups.h"
#include "editor/core/commands/editing.h"
#include "editor/core/commands/new_line.h"
#include "editor/core/commands/text_change.h"
#include "editor/view_model/copied_text.h"
#include "editor/view_model/editor_view_model.h"

namespace zanfo::editor {

namespace {

using editing::CursorGroup;
using editing::HeldCursor;

// The line a group's Enter breaks, as it reads once the group's selection is gone.
std::string lineAfterRemoving(const TextBuffer& buffer, const CursorGroup& group,
                              std::int64_t& column) {
  const std::int64_t startLine = buffer.getOffsetLine(group.start);
  const std::int64_t startOffset = buffer.getLineOffset(startLine);
  column = group.start - startOffset;
  std::string line(buffer.getLineView(startLine).substr(0, static_cast<std::size_t>(column)));
  const std::int64_t endLine = buffer.getOffsetLine(group.end);
  const std::string_view endText = buffer.getLineView(endLine);
  line += endText.substr(static_cast<std::size_t>(group.end - buffer.getLineOffset(endLine)));
  return line;
}

}  // namespace

bool EditorViewModel::runAtEveryCursor(std::string_view id, const std::optional<CommandArgs>& args,
                                       bool& result) {
  result = true;
  if (id == "editor.action.type") {
    if (!args || !args->text || args->text->empty()) {
      result = false;
      return true;
    }
    const std::string& text = *args->text;
    // As for one cursor: a text over a selection never joins the keys typed before it.
    const bool lineBreak = text == "\n" || anyCursorSelectsText(cursorManager);
    editAtEveryCursor(text.size() == 1 ? FastEditKind::singleByte : FastEditKind::other, lineBreak,
                      [&] { commandRegistry.execute(id, CommandContext{_core}, args); });
  } else if (id == "editor.action.deleteLeft") {
    editAtEveryCursor(FastEditKind::singleByte, false,
                      [&] { commandRegistry.execute(id, CommandContext{_core}, args); });
  } else if (id == "editor.action.insertLineAfter") {
    editAtEveryCursor(FastEditKind::other, true, [this] { insertLineAtEveryCursor(); });
  } else if (id == "editor.action.paste") {
    // The host's text (the system clipboard's), else this editor's own copy.
    const bool given = args && args->text && !args->text->empty();
    std::string text = given ? *args->text : _clipboard.text;
    if (text.empty()) return true;
    if (pastedShape(args) == CopiedShape::wholeLines && !anyCursorSelectsText(cursorManager)) {
      editAtEveryCursor(FastEditKind::other, false, [&] { pasteWholeLines(_core, text); });
      return true;
    }
    const CommandArgs pasted{std::move(text), {}, {}, {}};
    editAtEveryCursor(FastEditKind::other, false,
                      [&] { commandRegistry.execute(id, CommandContext{_core}, pasted); });
  } else if (id == "editor.action.cut") {
    // What the copy took goes, in one step: every selection, or without any the cursors' lines.
    fastCopy();
    if (anyCursorSelectsText(cursorManager)) {
      editAtEveryCursor(FastEditKind::other, false, [this] { removeSelections(_core); });
    } else if (document.buffer.getLength() > 0) {
      editAtEveryCursor(FastEditKind::other, false, [this] { removeCursorLines(_core); });
    }
  } else {
    return false;
  }
  return true;
}

void EditorViewModel::editAtEveryCursor(FastEditKind kind, bool lineBreak,
                                        const std::function<void()>& edit) {
  recordFastEdit(kind, lineBreak);
  const std::int64_t lengthBefore = document.buffer.getLength();
  edit();
  _fastHistory.noteChange(
      std::max<std::int64_t>(1, std::abs(document.buffer.getLength() - lengthBefore)));
  forgetRegistryHistory();
  afterEdit();
}

void EditorViewModel::forgetRegistryHistory() {
  undoManager.clear();
}

// Each group of cursors breaks its line as Enter does for one cursor, replacing its selection;
// the groups' edits go in at once, against the text before any of them.
void EditorViewModel::insertLineAtEveryCursor() {
  const TextBuffer& buffer = document.buffer;
  editing::TextChange change(_core);
  const std::vector<HeldCursor> cursors = editing::holdCursors(cursorManager);
  const std::vector<CursorGroup> groups = editing::groupCursors(cursors, editing::selectionClaim);
  std::vector<NewLine> newLines;
  newLines.reserve(groups.size());
  for (const CursorGroup& group : groups) {
    std::int64_t column = 0;
    if (group.end > group.start) {
      newLines.push_back(newLineAt(lineAfterRemoving(buffer, group, column), column));
    } else {
      const std::int64_t line = buffer.getOffsetLine(group.start);
      column = group.start - buffer.getLineOffset(line);
      newLines.push_back(newLineAt(buffer.getLineView(line), column));
    }
  }
  change.reserve(groups.size());
  for (std::size_t i = groups.size(); i-- > 0;)
    change.add({groups[i].start, groups[i].end - groups[i].start, newLines[i].text}, {});
  change.apply();
  std::int64_t shift = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const CursorGroup& group = groups[i];
    // Behind the first line break, then along the new line to its column.
    const TextPosition lineStart = change.positionAt(group.start + shift + 1);
    editing::placeCursor(*group.first->record, {lineStart.line, newLines[i].column});
    shift += static_cast<std::int64_t>(newLines[i].text.size()) - (group.end - group.start);
  }
  editing::keepGroupLeaders(cursorManager, groups);
}

}  // namespace zanfo::editor

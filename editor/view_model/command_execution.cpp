#include <algorithm>
#include <cstdlib>
#include <utility>

#include "editor/view_model/editor_view_model.h"

namespace zanfo::editor {

bool EditorViewModel::executeCommand(std::string_view commandId,
                                     const std::optional<CommandArgs>& args) {
  bool handled = false;
  const bool ownResult = runOwnCommand(commandId, handled);
  if (handled) return ownResult;
  if (_zorvaMode) {
    const bool fastResult = runFastPath(commandId, args, handled);
    if (handled) return fastResult;
  }
  return runRegistryCommand(commandId, args);
}

bool EditorViewModel::runOwnCommand(std::string_view id, bool& handled) {
  handled = true;
  if (id == "editor.action.find") {
    findWidget.open();
  } else if (id == "editor.action.replace") {
    findWidget.open();
    findWidget.toggleReplace();
  } else if (id == "editor.action.findNext") {
    findWidget.nextMatch();
  } else if (id == "editor.action.findPrev") {
    findWidget.prevMatch();
  } else if (id == "editor.action.escape") {
    overlays.hideAll();
    ghostText.dismiss();
    // One press takes one thing away: the find state first, then the extra cursors, then the
    // selection.
    if (findWidget.state().isOpen) {
      findWidget.close();
    } else {
      dropExtraCursorsOrSelection();
    }
  } else if (id == "editor.action.fold") {
    ensureFoldRanges();
    foldState.fold(cursorManager.readPrimary().line);
    applyFolds();
  } else if (id == "editor.action.unfold") {
    foldState.unfold(cursorManager.readPrimary().line);
    applyFolds();
  } else if (id == "editor.action.acceptGhostText") {
    // The typing command notifies.
    const std::optional<std::string> accepted = ghostText.accept();
    if (accepted && !accepted->empty())
      executeCommand("editor.action.type", CommandArgs{*accepted, {}, {}, {}});
    return true;
  } else {
    handled = false;
    return false;
  }
  notifyChange();
  return true;
}

void EditorViewModel::dropExtraCursorsOrSelection() {
  const LiveCursorList& list = cursorManager.cursors();
  if (list.empty()) return;
  if (list.size() > 1) {
    keepOnlyFirstCursor();
  } else {
    list.front()->selectionAnchor.reset();
  }
  // The host draws the selection from the copy.
  _syncZorvaCursor();
}

void EditorViewModel::applyFolds() {
  viewport.setHiddenLines(foldState.getHiddenLines());
  // A fold over the caret's line takes the caret to the fold's first line.
  moveCaretOffHiddenLines(cursorManager.readPrimary().line);
  _syncZorvaCursor();
  // The rows above may have changed, so the cursor's line is brought back into view.
  viewport.ensureLineVisible(visualRowOf(cursorManager.readPrimary().line));
}

bool EditorViewModel::runFastPath(std::string_view id, const std::optional<CommandArgs>& args,
                                  bool& handled) {
  using Body = bool (EditorViewModel::*)();
  using BodyWithArgs = bool (EditorViewModel::*)(const std::optional<CommandArgs>&);
  static constexpr std::pair<std::string_view, Body> plainBodies[] = {
      {"editor.action.insertLineAfter", &EditorViewModel::fastInsertLineAfter},
      {"editor.action.deleteLeft", &EditorViewModel::fastDeleteLeft},
      {"editor.action.selectWord", &EditorViewModel::fastSelectWord},
      {"editor.action.selectLine", &EditorViewModel::fastSelectLine},
      {"editor.action.selectAll", &EditorViewModel::fastSelectAll},
      {"editor.action.copy", &EditorViewModel::fastCopy},
      {"editor.action.cut", &EditorViewModel::fastCut},
  };
  // Typing takes its text from the arguments; so does a paste of a text from outside.
  static constexpr std::pair<std::string_view, BodyWithArgs> bodiesWithArgs[] = {
      {"editor.action.type", &EditorViewModel::fastType},
      {"editor.action.paste", &EditorViewModel::fastPaste},
  };
  const bool isUndo = id == "editor.action.undo";
  const bool isRedo = id == "editor.action.redo";
  Body body = nullptr;
  for (const auto& [bodyId, candidate] : plainBodies) {
    if (bodyId == id) body = candidate;
  }
  BodyWithArgs bodyWithArgs = nullptr;
  for (const auto& [bodyId, candidate] : bodiesWithArgs) {
    if (bodyId == id) bodyWithArgs = candidate;
  }
  if (!isUndo && !isRedo && !body && !bodyWithArgs) {
    handled = false;
    return false;
  }
  handled = true;
  if (cursorManager.cursors().empty()) return false;
  // A cursor left beyond its line or inside a character by an outside change is held to the
  // text first, so that no edit lands on another line or splits a character.
  CursorState& cursor = fastCursor();
  cursor.line = cursorManager.clampLine(cursor.line);
  cursor.column = cursorManager.clampColumn(cursor.line, cursor.column);
  bool result = false;
  const bool atEveryCursor =
      cursorManager.cursors().size() > 1 && runAtEveryCursor(id, args, result);
  if (!atEveryCursor) {
    if (isUndo || isRedo) {
      result = fastUndo(isRedo);
    } else if (bodyWithArgs) {
      result = (this->*bodyWithArgs)(args);
    } else {
      result = (this->*body)();
    }
  }
  // An edit's step keeps the cursors it leaves, for its redo.
  _fastHistory.noteCursorsAfter(cursorManager.readCursors());
  if (atEveryCursor) return result;
  // The host draws its caret from the copy, so it follows every move, not only edits; the view
  // follows it sideways (an over-typed closer moves it without an edit).
  _syncZorvaCursor();
  revealCaretColumn();
  return result;
}

bool EditorViewModel::runRegistryCommand(std::string_view id,
                                         const std::optional<CommandArgs>& args) {
  // In fast mode the registry's edits (delete right, indent, outdent) go into the fast path's
  // history too, so that its undo and redo keep every edit in order.
  const bool recordInFastHistory = _zorvaMode;
  std::optional<BufferSnapshot> before;
  if (recordInFastHistory) {
    before = document.buffer.snapshot();
    forgetRegistryHistory();
  }
  const std::int64_t lengthBefore = document.buffer.getLength();
  if (!commandRegistry.execute(id, CommandContext{_core}, args)) return false;
  const bool edited = before && document.buffer.snapshot().moment() != before->moment();
  if (edited) {
    _fastHistory.recordTaken(std::move(*before), cursorsBeforeRegistryEdit(), now());
    _fastHistory.noteChange(
        std::max<std::int64_t>(1, std::abs(document.buffer.getLength() - lengthBefore)));
  }
  if (recordInFastHistory) forgetRegistryHistory();
  afterEdit();
  if (edited) _fastHistory.noteCursorsAfter(cursorManager.readCursors());
  return true;
}

CursorList EditorViewModel::cursorsBeforeRegistryEdit() {
  // The edit copied the cursors it started from into the registry's history; copying them here
  // before every command would make a command that adds one cursor cost all of them. An edit
  // that recorded none gives none: its undo leaves the first cursor where it is.
  std::deque<UndoEntry>& recorded = undoManager.undoStack;
  if (recorded.empty()) return {};
  return std::move(recorded.front().cursorsBefore);
}

}  // namespace zanfo::editor

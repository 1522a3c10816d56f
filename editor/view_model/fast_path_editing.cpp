// The fast path's editing commands: undo and redo over the whole-text history, which bring back
// every cursor and selection as the step found or left them; typing with auto-closing pairs and
// over-typing, a new line that keeps the indentation, and deleting left. Typing and a new line
// replace a selection, and an opening bracket or quote wraps it. Each edit works on the first
// cursor alone; with several cursors the editing keys go to every cursor instead
// (multi_cursor_editing.cpp).
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "base/text_clusters.h"
#include "editor/core/commands/new_line.h"
#include "editor/view_model/editor_view_model.h"
#include "editor/view_model/text_walk.h"

namespace zanfo::editor {

namespace {

std::optional<char> byteAt(std::string_view line, std::int64_t column) {
  if (column < 0 || column >= static_cast<std::int64_t>(line.size())) return std::nullopt;
  return line[static_cast<std::size_t>(column)];
}

bool isWordByte(std::optional<char> byte) {
  if (!byte) return false;
  const char c = *byte;
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::optional<char> closingPartner(char opening) {
  switch (opening) {
    case '(':
      return ')';
    case '{':
      return '}';
    case '[':
      return ']';
    case '"':
      return '"';
    case '\'':
      return '\'';
    case '`':
      return '`';
    default:
      return std::nullopt;
  }
}

bool isQuote(char c) {
  return c == '"' || c == '\'' || c == '`';
}

bool isOverTypedCloser(char c) {
  return c == ')' || c == '}' || c == ']' || isQuote(c);
}

bool isEmptyPair(char before, std::optional<char> after) {
  return after && closingPartner(before) == *after;
}

}  // namespace

void EditorViewModel::recordFastEdit(FastEditKind kind, bool lineBreak) {
  // Read, not taken: reading leaves the manager's knowledge of the list as it was.
  _fastHistory.record(document.buffer, cursorManager.readCursors(), kind, lineBreak, now());
}

// The first cursor already stands where the edit leaves it.
void EditorViewModel::replaceText(std::int64_t offset, std::int64_t deleted,
                                  std::string_view inserted) {
  TextBuffer& buffer = document.buffer;
  const LiveCursorList& list = cursorManager.cursors();
  struct Offsets {
    std::shared_ptr<CursorState> cursor;
    std::int64_t at;
    std::optional<std::int64_t> anchor;
  };
  std::vector<Offsets> others;
  others.reserve(list.size() - 1);
  const auto offsetOf = [&buffer](std::int64_t line, std::int64_t column) {
    return buffer.getLineOffset(line) + column;
  };
  for (std::size_t i = 1; i < list.size(); ++i) {
    const CursorState& other = *list[i];
    std::optional<std::int64_t> anchor;
    if (other.selectionAnchor)
      anchor = offsetOf(other.selectionAnchor->line, other.selectionAnchor->column);
    others.push_back({list[i], offsetOf(other.line, other.column), anchor});
  }
  if (deleted > 0) buffer.remove(offset, deleted);
  if (!inserted.empty()) buffer.insert(offset, inserted);
  _fastHistory.noteChange(deleted + static_cast<std::int64_t>(inserted.size()));
  if (others.empty()) return;

  const auto moved = [&](std::int64_t at) {
    if (at <= offset) return at;
    if (at >= offset + deleted) return at - deleted + static_cast<std::int64_t>(inserted.size());
    return offset;
  };
  const auto positionOf = [&buffer](std::int64_t at) {
    const std::int64_t line = buffer.getOffsetLine(at);
    return TextPosition{line, at - buffer.getLineOffset(line)};
  };
  // A cursor that the edit brought onto the first cursor's position, or onto another one kept
  // before it, goes.
  LiveCursorList kept{list.front()};
  std::set<std::pair<std::int64_t, std::int64_t>> taken{{list.front()->line, list.front()->column}};
  for (Offsets& other : others) {
    const TextPosition at = positionOf(moved(other.at));
    if (!taken.insert({at.line, at.column}).second) continue;
    other.cursor->line = at.line;
    other.cursor->column = at.column;
    other.cursor->desiredCell.reset();
    if (other.anchor) other.cursor->selectionAnchor = positionOf(moved(*other.anchor));
    kept.push_back(std::move(other.cursor));
  }
  cursorManager.setCursors(std::move(kept));
}

void EditorViewModel::keepOnlyFirstCursor() {
  const LiveCursorList& list = cursorManager.cursors();
  if (list.size() > 1) cursorManager.setCursors(LiveCursorList{list.front()});
}

bool EditorViewModel::fastUndo(bool redo) {
  std::optional<CursorList> restored =
      redo ? _fastHistory.redo(document.buffer) : _fastHistory.undo(document.buffer);
  if (!restored) return true;
  restoreCursors(std::move(*restored));
  afterEdit();
  return true;
}

// The saved cursors stood in the text they are restored with; they are held to it all the same,
// as the host may have changed the text behind the history's back.
void EditorViewModel::restoreCursors(CursorList saved) {
  const auto hold = [this](TextPosition position) {
    const std::int64_t line = cursorManager.clampLine(position.line);
    return TextPosition{line, cursorManager.clampColumn(line, position.column)};
  };
  if (saved.empty()) {
    // A step without cursors: positions of the other cursors mean nothing in the text any more.
    keepOnlyFirstCursor();
    saved.push_back(fastCursor());
  }
  LiveCursorList restored;
  restored.reserve(saved.size());
  for (CursorState& cursor : saved) {
    const TextPosition at = hold(positionOf(cursor));
    cursor.line = at.line;
    cursor.column = at.column;
    if (cursor.selectionAnchor) cursor.selectionAnchor = hold(*cursor.selectionAnchor);
    restored.push_back(std::make_shared<CursorState>(std::move(cursor)));
  }
  cursorManager.setCursors(std::move(restored));
}

bool EditorViewModel::fastType(const std::optional<CommandArgs>& args) {
  if (!args || !args->text || args->text->empty()) return false;
  const std::string& text = *args->text;
  const bool oneByte = text.size() == 1;
  const bool overSelection = hasFastSelection();
  // Text typed over a selection never joins the keys typed before it, but the keys typed after
  // it join it, as they join a typed line break.
  recordFastEdit(oneByte ? FastEditKind::singleByte : FastEditKind::other,
                 text == "\n" || overSelection);
  CursorState& cursor = fastCursor();
  if (overSelection) {
    const std::optional<char> closing = oneByte ? closingPartner(text.front()) : std::nullopt;
    if (closing) {
      wrapFastSelection(text.front(), *closing);
    } else {
      removeFastSelection();
      insertAtFastCursor(text);
    }
    afterEdit();
    return true;
  }
  // An empty selection is no selection: the pair and over-typing rules hold as without one.
  cursor.selectionAnchor.reset();
  TextBuffer& buffer = document.buffer;
  const std::string_view lineText = buffer.getLineView(cursor.line);
  const std::int64_t lineStart = buffer.getLineOffset(cursor.line);
  const std::int64_t col = cursor.column;
  if (oneByte) {
    const char ch = text.front();
    const std::optional<char> next = byteAt(lineText, col);
    // The closer alone: one that carries a mark is another character as the user sees it.
    if (isOverTypedCloser(ch) && next == ch && clusterEnd(lineText, col) == col + 1) {
      cursor.column = col + 1;
      cursor.desiredCell.reset();
      notifyChange();
      return true;
    }
    const std::optional<char> closing = closingPartner(ch);
    const bool quoteAllowed =
        !isWordByte(next) && (col == 0 || !isWordByte(byteAt(lineText, col - 1)));
    if (closing && (!isQuote(ch) || quoteAllowed)) {
      cursor.column = col + 1;
      cursor.desiredCell.reset();
      replaceText(lineStart + col, 0, std::string{ch, *closing});
      afterEdit();
      return true;
    }
  }
  insertAtFastCursor(text);
  afterEdit();
  return true;
}

void EditorViewModel::insertAtFastCursor(std::string_view text) {
  CursorState& cursor = fastCursor();
  const std::int64_t offset = document.buffer.getLineOffset(cursor.line) + cursor.column;
  const TextPosition end = positionAfter({cursor.line, cursor.column}, text);
  cursor.line = end.line;
  cursor.column = end.column;
  cursor.desiredCell.reset();
  cursor.selectionAnchor.reset();
  replaceText(offset, 0, text);
  // A text that joins what follows it (a letter typed before a lone mark) leaves the caret
  // behind the cluster it ends in: the caret stops only between clusters.
  cursor.column = clusterBoundaryFrom(document.buffer.getLineView(cursor.line), cursor.column);
}

// The selected text stays selected between the pair, whichever end the cursor is at.
void EditorViewModel::wrapFastSelection(char opening, char closing) {
  CursorState& cursor = fastCursor();
  const TextBuffer& buffer = document.buffer;
  const bool forward = !anchorAfterCursor(cursor);
  const auto [start, end] = selectionEnds(cursor);
  const std::int64_t from = buffer.getLineOffset(start.line) + start.column;
  const std::int64_t to = buffer.getLineOffset(end.line) + end.column;
  // While the pair goes in, the first cursor stands at the selection's start, where the closing
  // character, which goes in behind it, leaves it.
  cursor.line = start.line;
  cursor.column = start.column;
  cursor.selectionAnchor.reset();
  replaceText(to, 0, std::string(1, closing));
  replaceText(from, 0, std::string(1, opening));
  const TextPosition newStart{start.line, start.column + 1};
  const TextPosition newEnd{end.line, end.line == start.line ? end.column + 1 : end.column};
  const TextPosition& head = forward ? newEnd : newStart;
  cursor.line = head.line;
  cursor.column = head.column;
  cursor.desiredCell.reset();
  cursor.selectionAnchor = forward ? newStart : newEnd;
}

bool EditorViewModel::fastInsertLineAfter() {
  recordFastEdit(FastEditKind::other, true);
  // A selection goes first, in the same step; the new line then takes its indentation and its
  // block from what is left around the cursor.
  removeFastSelection();
  CursorState& cursor = fastCursor();
  TextBuffer& buffer = document.buffer;
  const std::int64_t line = cursor.line;
  const std::int64_t col = cursor.column;
  const NewLine newLine = newLineAt(buffer.getLineView(line), col);
  cursor.line = line + 1;
  cursor.column = newLine.column;
  cursor.desiredCell.reset();
  cursor.selectionAnchor.reset();
  replaceText(buffer.getLineOffset(line) + col, 0, newLine.text);
  afterEdit();
  return true;
}

bool EditorViewModel::hasFastSelection() const {
  const CursorState& cursor = fastCursor();
  return cursor.selectionAnchor && (cursor.selectionAnchor->line != cursor.line ||
                                    cursor.selectionAnchor->column != cursor.column);
}

bool EditorViewModel::removeFastSelection() {
  CursorState& cursor = fastCursor();
  if (!cursor.selectionAnchor) return false;
  const TextBuffer& buffer = document.buffer;
  const auto [start, end] = selectionEnds(cursor);
  const std::int64_t from = buffer.getLineOffset(start.line) + start.column;
  const std::int64_t to = buffer.getLineOffset(end.line) + end.column;
  cursor.line = start.line;
  cursor.column = start.column;
  cursor.desiredCell.reset();
  cursor.selectionAnchor.reset();
  if (to > from) replaceText(from, to - from, {});
  return true;
}

bool EditorViewModel::fastDeleteLeft() {
  recordFastEdit(FastEditKind::singleByte, false);
  CursorState& cursor = fastCursor();
  TextBuffer& buffer = document.buffer;
  if (removeFastSelection()) {
    afterEdit();
    return true;
  }
  const std::int64_t col = cursor.column;
  if (col > 0) {
    const std::string_view lineText = buffer.getLineView(cursor.line);
    // A whole cluster goes, but of a letter and its marks the last mark (base/text_clusters.h).
    const std::int64_t start = backspaceStart(lineText, col);
    std::int64_t count = col - start;
    if (count == 1 && isEmptyPair(lineText[static_cast<std::size_t>(start)], byteAt(lineText, col)))
      count = 2;
    const std::int64_t lineStart = buffer.getLineOffset(cursor.line);
    cursor.column = start;
    cursor.desiredCell.reset();
    replaceText(lineStart + start, count, {});
    afterEdit();
    return true;
  }
  if (cursor.line > 0) {
    const std::int64_t line = cursor.line;
    const std::int64_t previousLength = buffer.getLineLength(line - 1);
    const std::int64_t lineBreakAt = buffer.getLineOffset(line) - 1;
    cursor.line = line - 1;
    cursor.column = previousLength;
    cursor.desiredCell.reset();
    replaceText(lineBreakAt, 1, {});
    afterEdit();
    return true;
  }
  return false;
}

}  // namespace zanfo::editor

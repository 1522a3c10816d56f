/*
 * Carries one batch of edits through the buffer to the undo manager and translates offsets of the
 * old text into the new one. Edits and the texts they delete are collected side by side, applied
 * together, and laid out once as a table that offset mapping searches. followChange uses that
 * mapping to move cursors the batch did not edit. Mapping has to start after the last add and
 * before record, which moves the edits away.
 */
#include "editor/core/commands/text_change.h"

#include <algorithm>

#include "editor/core/buffer/edit_set.h"
#include "editor/core/commands/editing_helpers.h"

namespace zanfo::editor::editing {

namespace {

// Clones the records because the live list holds shared pointers, whose cursors the command goes
// on to move.
CursorList copiesOf(const LiveCursorList& cursors) {
  CursorList copies;
  copies.reserve(cursors.size());
  for (const auto& cursor : cursors)
    copies.push_back(cloneCursor(*cursor));
  return copies;
}

}  // namespace

TextChange::TextChange(EditorCore& editor)
    : _editor(editor),
      _buffer(editor.document.buffer),
      _before(copiesOf(editor.cursorManager.cursors())) {}

void TextChange::reserve(std::size_t edits) {
  _edits.reserve(edits);
  _deletedTexts.reserve(edits);
}

void TextChange::add(TextEdit edit, std::string deletedText) {
  _edits.push_back(std::move(edit));
  _deletedTexts.push_back(std::move(deletedText));
}

void TextChange::apply() {
  _buffer.applyEdits(_edits);
}

TextPosition TextChange::positionAt(std::int64_t offset) const {
  const std::int64_t line = _buffer.getOffsetLine(offset);
  const std::int64_t start = _buffer.getLineOffset(line);
  return {line, std::clamp<std::int64_t>(offset - start, 0, _buffer.getLineLength(line))};
}

void TextChange::layOut() const {
  if (_laidOut) return;
  _laidOut = true;
  const std::vector<const TextEdit*> applied = inApplicationOrder(_edits);
  _layout.reserve(applied.size());
  std::int64_t shift = 0;
  // Applied from the highest offset down, so in the text they stand the other way round.
  for (auto it = applied.rbegin(); it != applied.rend(); ++it) {
    const TextEdit& edit = **it;
    const std::int64_t removed = std::max<std::int64_t>(edit.deleteCount, 0);
    const auto inserted = static_cast<std::int64_t>(edit.insertText.size());
    // Deleting 3 bytes at 2 and inserting 5 at 10 gives shiftBefore 0 for the first edit and -3
    // for the second, which then starts at 7 in the changed text.
    _layout.push_back({edit.offset, removed, inserted, shift});
    shift += inserted - removed;
  }
}

std::int64_t TextChange::mapOffset(std::int64_t offset, Side side) const {
  layOut();
  // The edits that start before the offset; all but the last of them end at or before it.
  const auto firstAtOrAfter =
      std::lower_bound(_layout.begin(), _layout.end(), offset,
                       [](const Placed& placed, std::int64_t at) { return placed.offset < at; });
  std::int64_t shift = 0;
  // With an edit at 2 that removes 3 bytes and inserts 1, old offset 4 lies inside and maps to 2
  // or 3, while offset 5 is past it and shifts by -2 to 3.
  if (firstAtOrAfter != _layout.begin()) {
    const Placed& last = *(firstAtOrAfter - 1);
    const std::int64_t newStart = last.offset + last.shiftBefore;
    if (last.offset + last.removed > offset)
      return newStart + (side == Side::after ? last.inserted : 0);
    shift = last.shiftBefore + last.inserted - last.removed;
  }
  std::int64_t mapped = offset + shift;
  if (side == Side::before) return mapped;
  // Several insertions may share this offset; Side::after passes them all.
  for (auto it = firstAtOrAfter; it != _layout.end() && it->offset == offset; ++it)
    mapped += it->inserted;
  return mapped;
}

void TextChange::record(Merge merge) {
  // An edit can join clusters around a cursor it placed or moved (a separator between two
  // regional indicators removed): none is left inside one.
  _editor.cursorManager.holdToText();
  _editor.undoManager.push(std::move(_edits), std::move(_deletedTexts), std::move(_before),
                           copiesOf(_editor.cursorManager.cursors()), merge == Merge::never);
}

void followChange(const TextChange& change, const std::vector<HeldCursor>& cursors,
                  std::size_t from) {
  for (std::size_t i = from; i < cursors.size(); ++i) {
    const HeldCursor& cursor = cursors[i];
    CursorState& record = *cursor.record;
    const TextPosition position = change.positionAt(change.mapOffset(cursor.head, Side::before));
    // Tested before the column is overwritten below; a cursor pushed only to another line keeps
    // its desired cell.
    if (position.column != record.column) record.desiredCell.reset();
    record.line = position.line;
    record.column = position.column;
    if (cursor.selected)
      record.selectionAnchor = change.positionAt(change.mapOffset(cursor.anchor, Side::before));
  }
}

}  // namespace zanfo::editor::editing

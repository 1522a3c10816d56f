#include "editor/view_model/fast_undo_history.h"

#include <utility>

namespace zanfo::editor {

namespace {

std::int64_t bytesOf(const CursorList& cursors) {
  return static_cast<std::int64_t>(cursors.size() * sizeof(CursorState));
}

}  // namespace

bool FastUndoHistory::record(const TextBuffer& buffer, const ReadOnlyCursors& cursors,
                             FastEditKind kind, bool lineBreak, std::int64_t nowMs) {
  const bool singleByte = kind == FastEditKind::singleByte;
  const bool joins = singleByte && !lineBreak && _lastPushSingleByte && !_undo.empty() &&
                     nowMs - _lastPushTime < mergeWindowMs;
  _lastPushTime = nowMs;
  _lastPushSingleByte = singleByte;
  _awaitingCursorsAfter = true;
  if (joins) return false;
  pushEntry(buffer.snapshot(), CursorList(cursors.begin(), cursors.end()));
  return true;
}

void FastUndoHistory::recordTaken(BufferSnapshot before, CursorList cursorsBefore,
                                  std::int64_t nowMs) {
  _lastPushTime = nowMs;
  _lastPushSingleByte = false;
  _awaitingCursorsAfter = true;
  pushEntry(std::move(before), std::move(cursorsBefore));
}

void FastUndoHistory::pushEntry(BufferSnapshot text, CursorList cursorsBefore) {
  _undo.push_back(Entry{std::move(text), std::move(cursorsBefore), {}, 0});
  addWeight(_undo.back(), bytesOf(_undo.back().cursorsBefore));
  clearRedo();
  enforceLimits();
}

void FastUndoHistory::noteCursorsAfter(const ReadOnlyCursors& cursors) {
  if (!_awaitingCursorsAfter) return;
  _awaitingCursorsAfter = false;
  if (_undo.empty()) return;
  Entry& entry = _undo.back();
  addWeight(entry, -bytesOf(entry.cursorsAfter));
  // Assigned in place: a run of keys at many cursors reuses the list's room.
  entry.cursorsAfter.assign(cursors.begin(), cursors.end());
  addWeight(entry, bytesOf(entry.cursorsAfter));
  enforceLimits();
}

void FastUndoHistory::noteChange(std::int64_t changedBytes) {
  if (_undo.empty() || changedBytes <= 0) return;
  addWeight(_undo.back(), changedBytes);
  enforceLimits();
}

void FastUndoHistory::addWeight(Entry& entry, std::int64_t bytes) {
  entry.weight += bytes;
  _keptBytes += bytes;
}

std::optional<CursorList> FastUndoHistory::undo(TextBuffer& buffer) {
  if (_undo.empty()) return std::nullopt;
  return step(_undo, _redo, buffer, &Entry::cursorsBefore);
}

std::optional<CursorList> FastUndoHistory::redo(TextBuffer& buffer) {
  if (_redo.empty()) return std::nullopt;
  return step(_redo, _undo, buffer, &Entry::cursorsAfter);
}

CursorList FastUndoHistory::step(std::deque<Entry>& from, std::deque<Entry>& to, TextBuffer& buffer,
                                 CursorList Entry::*answered) {
  Entry entry = std::move(from.back());
  from.pop_back();
  _keptBytes -= entry.weight;
  _awaitingCursorsAfter = false;
  // Taken before the change, the present text keeps the way forward again; the step's cursors go
  // with it.
  to.push_back(
      Entry{buffer.snapshot(), std::move(entry.cursorsBefore), std::move(entry.cursorsAfter), 0});
  std::int64_t weight = bytesOf(to.back().cursorsBefore) + bytesOf(to.back().cursorsAfter);
  if (const std::optional<EditSet> edits = buffer.editsBackTo(entry.text)) {
    // The usual case: one pass over the text, as one change, at the cost of the step's edits.
    for (const TextEdit& edit : *edits)
      weight += edit.deleteCount + static_cast<std::int64_t>(edit.insertText.size());
    buffer.applyEdits(*edits);
  } else {
    // The entry keeps a text of its own: the text it left behind then keeps one too.
    weight += buffer.getLength();
    buffer.restoreSnapshot(entry.text);
  }
  addWeight(to.back(), weight);
  // Copied before the bound may drop the entry.
  CursorList cursors = to.back().*answered;
  _lastPushSingleByte = false;
  enforceLimits();
  return cursors;
}

void FastUndoHistory::clearRedo() {
  for (const Entry& entry : _redo)
    _keptBytes -= entry.weight;
  _redo.clear();
}

void FastUndoHistory::enforceLimits() {
  const auto over = [this] {
    return _undo.size() + _redo.size() > _limits.maxEntries || _keptBytes > _limits.maxBytes;
  };
  // The oldest undo entries go first, then the redo entries furthest ahead; the newest undo entry
  // stays, so the last edit can always be taken back.
  while (over() && _undo.size() > 1) {
    _keptBytes -= _undo.front().weight;
    _undo.pop_front();
  }
  while (over() && !_redo.empty()) {
    _keptBytes -= _redo.front().weight;
    _redo.pop_front();
  }
}

}  // namespace zanfo::editor

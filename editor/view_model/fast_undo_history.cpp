#include "editor/view_model/fast_undo_history.h"

#include <utility>

namespace zanfo::editor {

bool FastUndoHistory::record(const TextBuffer& buffer, TextPosition cursor, FastEditKind kind,
                             bool lineBreak, std::int64_t nowMs) {
  const bool singleByte = kind == FastEditKind::singleByte;
  const bool joins = singleByte && !lineBreak && _lastPushSingleByte && !_undo.empty() &&
                     nowMs - _lastPushTime < mergeWindowMs;
  _lastPushTime = nowMs;
  _lastPushSingleByte = singleByte;
  if (joins) return false;
  pushEntry(buffer.snapshot(), cursor);
  return true;
}

void FastUndoHistory::recordTaken(BufferSnapshot before, TextPosition cursor, std::int64_t nowMs) {
  _lastPushTime = nowMs;
  _lastPushSingleByte = false;
  pushEntry(std::move(before), cursor);
}

void FastUndoHistory::pushEntry(BufferSnapshot text, TextPosition cursor) {
  _undo.push_back(Entry{std::move(text), cursor, 0});
  clearRedo();
  enforceLimits();
}

void FastUndoHistory::noteChange(std::int64_t changedBytes) {
  if (_undo.empty() || changedBytes <= 0) return;
  _undo.back().weight += changedBytes;
  _keptBytes += changedBytes;
  enforceLimits();
}

std::optional<TextPosition> FastUndoHistory::undo(TextBuffer& buffer, TextPosition present) {
  return step(_undo, _redo, buffer, present);
}

std::optional<TextPosition> FastUndoHistory::redo(TextBuffer& buffer, TextPosition present) {
  return step(_redo, _undo, buffer, present);
}

std::optional<TextPosition> FastUndoHistory::step(std::deque<Entry>& from, std::deque<Entry>& to,
                                                  TextBuffer& buffer, TextPosition present) {
  if (from.empty()) return std::nullopt;
  Entry entry = std::move(from.back());
  from.pop_back();
  _keptBytes -= entry.weight;
  // Taken before the change, the present text keeps the way forward again.
  to.push_back(Entry{buffer.snapshot(), present, 0});
  std::int64_t weight = 0;
  if (const std::optional<EditSet> edits = buffer.editsBackTo(entry.text)) {
    // The usual case: one pass over the text, as one change, at the cost of the step's edits.
    for (const TextEdit& edit : *edits)
      weight += edit.deleteCount + static_cast<std::int64_t>(edit.insertText.size());
    buffer.applyEdits(*edits);
  } else {
    // The entry keeps a text of its own: the text it left behind then keeps one too.
    weight = buffer.getLength();
    buffer.restoreSnapshot(entry.text);
  }
  to.back().weight = weight;
  _keptBytes += weight;
  _lastPushSingleByte = false;
  enforceLimits();
  return entry.cursor;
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

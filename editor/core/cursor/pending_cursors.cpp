#include "editor/core/cursor/pending_cursors.h"

#include <algorithm>
#include <functional>

#include "editor/core/cursor/selection.h"

namespace zanfo::editor {

bool PendingCursors::EntryOrder::operator()(const Entry& a, const Entry& b) const {
  if (comesBefore(a.position, b.position)) return true;
  if (comesBefore(b.position, a.position)) return false;
  return a.order < b.order;
}

std::size_t PendingCursors::PositionHash::operator()(const TextPosition& position) const {
  const std::size_t line = std::hash<std::int64_t>{}(position.line);
  return line ^ (std::hash<std::int64_t>{}(position.column) + 0x9e3779b97f4a7c15ULL + (line << 6) +
                 (line >> 2));
}

void PendingCursors::start(AdditionRun run, const LiveCursorList& list) {
  _run = run;
  _added.clear();
  _selectionStarts.clear();
  if (run != AdditionRun::nextOccurrences) return;
  for (const auto& cursor : list)
    noteSelectionStart(*cursor);
}

void PendingCursors::noteSelectionStart(const CursorState& cursor) {
  if (!cursor.selectionAnchor) return;
  const SelectionRange range = normalizeSelection(*cursor.selectionAnchor, positionOf(cursor));
  _selectionStarts.insert({range.startLine, range.startColumn});
}

bool PendingCursors::standsAt(const LiveCursorList& list, TextPosition position) const {
  const auto inList = std::lower_bound(
      list.begin(), list.end(), position,
      [](const auto& cursor, TextPosition p) { return comesBefore(positionOf(*cursor), p); });
  if (inList != list.end() && positionOf(**inList) == position) return true;
  const auto added = _added.lower_bound(Entry{position, 0, nullptr});
  return added != _added.end() && added->position == position;
}

bool PendingCursors::selectionStartsAt(TextPosition position) const {
  return _selectionStarts.contains(position);
}

void PendingCursors::add(std::shared_ptr<CursorState> cursor) {
  if (_run == AdditionRun::nextOccurrences) noteSelectionStart(*cursor);
  const TextPosition position = positionOf(*cursor);
  _added.insert(Entry{position, _nextOrder++, std::move(cursor)});
}

std::shared_ptr<CursorState> PendingCursors::last(const LiveCursorList& list) const {
  // Of equal positions, a pending cursor comes after those of the list.
  if (!_added.empty() && !comesBefore(_added.rbegin()->position, positionOf(*list.back())))
    return _added.rbegin()->cursor;
  return list.back();
}

void PendingCursors::lastGotSelection(const LiveCursorList& list) {
  const std::shared_ptr<CursorState> cursor = last(list);
  noteSelectionStart(*cursor);
  if (_added.empty() || _added.rbegin()->cursor != cursor) return;
  Entry moved = *_added.rbegin();
  _added.erase(std::prev(_added.end()));
  moved.position = positionOf(*cursor);
  _added.insert(std::move(moved));
}

bool PendingCursors::placeInto(LiveCursorList& list) {
  const bool addedAny = !_added.empty();
  if (addedAny) {
    LiveCursorList placed;
    placed.reserve(list.size() + _added.size());
    auto fromList = list.begin();
    for (const Entry& entry : _added) {
      while (fromList != list.end() && !comesBefore(entry.position, positionOf(**fromList)))
        placed.push_back(*fromList++);
      placed.push_back(entry.cursor);
    }
    placed.insert(placed.end(), fromList, list.end());
    list = std::move(placed);
  }
  _run = AdditionRun::none;
  _added.clear();
  _selectionStarts.clear();
  return addedAny;
}

}  // namespace zanfo::editor

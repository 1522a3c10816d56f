#include "editor/core/cursor/pending_cursors.h"

#include <algorithm>
#include <optional>

#include "editor/core/cursor/selection.h"

namespace zanfo::editor {

namespace {

bool cursorOrder(const std::shared_ptr<CursorState>& a, const std::shared_ptr<CursorState>& b) {
  return comesBefore(*a, *b);
}

}  // namespace

void PendingCursors::start(AdditionRun run, const LiveCursorList& list) {
  end();
  _run = run;
  _before = list.size();
  if (run != AdditionRun::nextOccurrences) return;
  for (const auto& cursor : list)
    noteSelectionStart(*cursor);
}

void PendingCursors::noteSelectionStart(const CursorState& cursor) {
  if (!cursor.selectionAnchor) return;
  const SelectionRange range = normalizeSelection(*cursor.selectionAnchor, positionOf(cursor));
  _selectionStarts.insert({range.startLine, range.startColumn});
}

void PendingCursors::addAt(LiveCursorList& list, TextPosition position) {
  // Whether a cursor stands there already is settled when the cursors are placed: until then
  // nothing can tell an addition on a taken position from one that was never made.
  list.push_back(std::make_shared<CursorState>(
      CursorState{position.line, position.column, std::nullopt, std::nullopt}));
}

bool PendingCursors::selectionStartsAt(TextPosition position) const {
  return _selectionStarts.contains(position);
}

void PendingCursors::add(LiveCursorList& list, std::shared_ptr<CursorState> cursor) {
  noteSelectionStart(*cursor);
  // Of equal positions the later addition stands after the earlier.
  if (_lastAdded == noCursor || !comesBefore(*cursor, *list[_lastAdded])) _lastAdded = list.size();
  list.push_back(std::move(cursor));
}

std::shared_ptr<CursorState> PendingCursors::last(const LiveCursorList& list) const {
  const std::shared_ptr<CursorState>& lastBefore = list[_before - 1];
  // Of equal positions, an added cursor comes after those from before the run.
  if (_lastAdded != noCursor && !comesBefore(*list[_lastAdded], *lastBefore))
    return list[_lastAdded];
  return lastBefore;
}

void PendingCursors::lastGotSelection(const LiveCursorList& list) {
  noteSelectionStart(*last(list));
}

bool PendingCursors::placeInto(LiveCursorList& list) {
  bool addedAny = list.size() > _before;
  if (addedAny && _run == AdditionRun::atPositions) {
    addedAny = placePositionsInto(list);
  } else if (addedAny) {
    placeOccurrencesInto(list);
  }
  end();
  return addedAny;
}

bool PendingCursors::placePositionsInto(LiveCursorList& list) const {
  const auto firstAdded = list.begin() + static_cast<std::ptrdiff_t>(_before);
  // Added in position order after the others, each on a new position: in place already.
  const auto strictlyInOrder = [](const auto& a, const auto& b) { return !comesBefore(*a, *b); };
  if (std::adjacent_find(firstAdded - 1, list.end(), strictlyInOrder) == list.end()) return true;

  std::stable_sort(firstAdded, list.end(), cursorOrder);
  const auto samePosition = [](const auto& a, const auto& b) {
    return positionOf(*a) == positionOf(*b);
  };
  const auto addedEnd = std::unique(firstAdded, list.end(), samePosition);
  // The cursors from before are merged: at most one of them stands on any position.
  LiveCursorList placed;
  placed.reserve(list.size());
  auto fromBefore = list.begin();
  bool addedAny = false;
  for (auto added = firstAdded; added != addedEnd; ++added) {
    while (fromBefore != firstAdded && comesBefore(**fromBefore, **added))
      placed.push_back(*fromBefore++);
    if (fromBefore != firstAdded && samePosition(*fromBefore, *added)) continue;
    placed.push_back(*added);
    addedAny = true;
  }
  placed.insert(placed.end(), fromBefore, firstAdded);
  list = std::move(placed);
  return addedAny;
}

void PendingCursors::placeOccurrencesInto(LiveCursorList& list) const {
  const auto firstAdded = list.begin() + static_cast<std::ptrdiff_t>(_before);
  // Only the last added cursor has moved since it was added, and it stays the last, so their
  // positions are the ones they were added at. Stable, so that of equal positions the earlier
  // addition, and any cursor from before the run, comes first.
  if (!std::is_sorted(firstAdded, list.end(), cursorOrder))
    std::stable_sort(firstAdded, list.end(), cursorOrder);
  if (comesBefore(**firstAdded, **(firstAdded - 1)))
    std::inplace_merge(list.begin(), firstAdded, list.end(), cursorOrder);
}

void PendingCursors::end() {
  _run = AdditionRun::none;
  _before = 0;
  _lastAdded = noCursor;
  _selectionStarts.clear();
}

}  // namespace zanfo::editor

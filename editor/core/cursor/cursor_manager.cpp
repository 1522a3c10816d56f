#include "editor/core/cursor/cursor_manager.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <unordered_set>

#include "base/module_set_up.h"
#include "base/text_clusters.h"

namespace zanfo::editor {

namespace {

bool isInPositionOrder(const LiveCursorList& cursors) {
  return std::is_sorted(cursors.begin(), cursors.end(),
                        [](const auto& a, const auto& b) { return comesBefore(*a, *b); });
}

bool selectionsMeet(const CursorState& a, const CursorState& b) {
  return selectionsOverlap(normalizeSelection(*a.selectionAnchor, positionOf(a)),
                           normalizeSelection(*b.selectionAnchor, positionOf(b)));
}

// True when a merging pass would leave the list, in position order, as it is.
bool isMerged(const LiveCursorList& sorted) {
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const CursorState& previous = *sorted[i - 1];
    const CursorState& current = *sorted[i];
    if (!comesBefore(previous, current)) return false;
    if (previous.selectionAnchor && current.selectionAnchor && selectionsMeet(previous, current))
      return false;
  }
  return true;
}

// One merging pass over a list in position order: each cursor is compared with the last one kept.
LiveCursorList mergeInPositionOrder(const LiveCursorList& sorted) {
  LiveCursorList merged;
  merged.reserve(sorted.size());
  merged.push_back(sorted.front());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const std::shared_ptr<CursorState>& current = sorted[i];
    std::shared_ptr<CursorState>& previous = merged.back();
    if (previous->line == current->line && previous->column == current->column) {
      // Of two cursors on one position the one with a selection survives, else the earlier.
      if (!previous->selectionAnchor && current->selectionAnchor) previous = current;
      continue;
    }
    if (!previous->selectionAnchor || !current->selectionAnchor) {
      // A cursor without a selection is never swallowed by a neighbour's selection.
      merged.push_back(current);
      continue;
    }
    const SelectionRange previousRange =
        normalizeSelection(*previous->selectionAnchor, positionOf(*previous));
    const SelectionRange currentRange =
        normalizeSelection(*current->selectionAnchor, positionOf(*current));
    if (!selectionsOverlap(previousRange, currentRange)) {
      merged.push_back(current);
      continue;
    }
    const SelectionRange joined = mergeSelections(previousRange, currentRange);
    previous->line = current->line;
    previous->column = current->column;
    previous->selectionAnchor = TextPosition{joined.startLine, joined.startColumn};
  }
  return merged;
}

}  // namespace

CursorManager::CursorManager(const TextBuffer& buffer)
    : _cursors{std::make_shared<CursorState>()}, _buffer(buffer) {}

void CursorManager::placePendingCursors() const {
  placeAddedAbove();
  placeAdditionRun();
}

void CursorManager::placeAddedAbove() const {
  if (_addedAbove.empty()) return;
  LiveCursorList placed;
  placed.reserve(_addedAbove.size() + _cursors.size());
  placed.insert(placed.end(), _addedAbove.rbegin(), _addedAbove.rend());
  placed.insert(placed.end(), _cursors.begin(), _cursors.end());
  _cursors = std::move(placed);
  _addedAbove.clear();
}

void CursorManager::placeAdditionRun() const {
  const AdditionRun run = _pending.run();
  if (run == AdditionRun::none) return;
  // Each addition of the run ended with a sort.
  if (_pending.placeInto(_cursors)) _cursorsSorted = true;
  // A run of additions at positions starts on a list in position order and merged, and adds
  // cursors without selections where none stands: the list stays so. Occurrences may overlap.
  if (run == AdditionRun::atPositions) {
    _settled = true;
    _frontier.reset();
  } else {
    forgetOrder();
  }
}

bool CursorManager::continueAdditionRun(AdditionRun run) {
  if (_pending.run() == run) return true;
  placePendingCursors();
  if (!_settled) {
    if (!isInPositionOrder(_cursors)) return false;
    if (run == AdditionRun::atPositions && !isMerged(_cursors)) return false;
  }
  // The run changes the list: what was known of its neighbour lines goes.
  _frontier.reset();
  _pending.start(run, _cursors);
  return true;
}

void CursorManager::forgetOrder() const {
  _settled = false;
  _anchored.reset();
  _frontier.reset();
}

void CursorManager::learnOrder() const {
  forgetOrder();
  _settled = isInPositionOrder(_cursors) && isMerged(_cursors);
}

std::vector<TextPosition> CursorManager::positionsOnLines(std::int64_t first,
                                                          std::int64_t last) const {
  placeAdditionRun();
  std::vector<TextPosition> positions;
  const auto take = [&](auto begin, auto end) {
    if (_settled) {
      begin = std::partition_point(begin, end,
                                   [first](const auto& cursor) { return cursor->line < first; });
    }
    for (auto at = begin; at != end; ++at) {
      const CursorState& cursor = **at;
      if (cursor.line > last && _settled) break;
      if (cursor.line >= first && cursor.line <= last) positions.push_back(positionOf(cursor));
    }
  };
  // The cursors added above come first, in position order when read backwards.
  take(_addedAbove.rbegin(), _addedAbove.rend());
  take(_cursors.begin(), _cursors.end());
  return positions;
}

std::vector<SelectionRange> CursorManager::selectionsOnLines(std::int64_t first,
                                                             std::int64_t last) const {
  // Cursors added above have no selection.
  placeAdditionRun();
  if (_settled) {
    if (!_anchored) {
      _anchored = static_cast<std::size_t>(
          std::count_if(_cursors.begin(), _cursors.end(),
                        [](const auto& cursor) { return cursor->selectionAnchor.has_value(); }));
    }
    if (*_anchored == 0) return {};
  }
  std::vector<SelectionRange> selections;
  for (const auto& cursor : _cursors) {
    if (!cursor->selectionAnchor) continue;
    const SelectionRange range = normalizeSelection(*cursor->selectionAnchor, positionOf(*cursor));
    if (range.endLine >= first && range.startLine <= last) selections.push_back(range);
  }
  return selections;
}

void CursorManager::setCursors(LiveCursorList cursors) {
  placePendingCursors();
  if (cursors.empty()) return;
  _cursors = std::move(cursors);
  _cursorsSorted = isInPositionOrder(_cursors);
  learnOrder();
}

std::int64_t CursorManager::clampLine(std::int64_t line) const {
  return std::max<std::int64_t>(0, std::min(line, _buffer.getLineCount() - 1));
}

std::int64_t CursorManager::cellOf(std::int64_t line, std::int64_t column) const {
  return _cells.cellOf(_buffer, line, column);
}

std::int64_t CursorManager::columnNearCell(std::int64_t line, double cell) const {
  return _cells.columnNearCell(_buffer, line, cell);
}

std::int64_t CursorManager::clampColumn(std::int64_t line, std::int64_t column) const {
  const std::string_view text = _buffer.getLineView(line);
  const std::int64_t held =
      std::max<std::int64_t>(0, std::min(column, static_cast<std::int64_t>(text.size())));
  return clusterStart(text, held);
}

bool CursorManager::holdPosition(std::int64_t& line, std::int64_t& column) const {
  const std::int64_t heldLine = clampLine(line);
  const std::int64_t heldColumn = clampColumn(heldLine, column);
  if (heldLine == line && heldColumn == column) return false;
  line = heldLine;
  column = heldColumn;
  return true;
}

void CursorManager::anchorSelection(CursorState& cursor) const {
  if (cursor.selectionAnchor) return;
  TextPosition anchor = positionOf(cursor);
  holdPosition(anchor.line, anchor.column);
  cursor.selectionAnchor = anchor;
}

void CursorManager::holdToText() {
  const auto holds = [this](const CursorState& cursor) {
    std::int64_t line = cursor.line;
    std::int64_t column = cursor.column;
    if (holdPosition(line, column)) return false;
    if (!cursor.selectionAnchor) return true;
    line = cursor.selectionAnchor->line;
    column = cursor.selectionAnchor->column;
    return !holdPosition(line, column);
  };
  // Looked at first without taking the list, so that what the manager knows of it stays when
  // every cursor already stands between clusters, as after most edits.
  const ReadOnlyCursors current = readCursors();
  if (std::all_of(current.begin(), current.end(), holds)) return;
  for (const auto& cursor : cursors()) {
    if (holdPosition(cursor->line, cursor->column)) cursor->desiredCell.reset();
    if (cursor->selectionAnchor)
      holdPosition(cursor->selectionAnchor->line, cursor->selectionAnchor->column);
  }
  // Two cursors in one cluster now stand on one place.
  mergeCursors();
}

void CursorManager::sortCursors() {
  placePendingCursors();
  if (_cursorsSorted) return;
  forgetOrder();
  std::stable_sort(_cursors.begin(), _cursors.end(),
                   [](const auto& a, const auto& b) { return comesBefore(*a, *b); });
  _cursorsSorted = true;
}

void CursorManager::mergeCursors() {
  placePendingCursors();
  // Merging is a pass over the list already: learning what it leaves costs one more.
  mergeCursorsAsTheyStand();
  learnOrder();
}

void CursorManager::mergeCursorsAsTheyStand() {
  if (_cursors.size() <= 1) return;
  sortCursors();
  if (isInPositionOrder(_cursors)) {
    _cursors = mergeInPositionOrder(_cursors);
    return;
  }
  // The list was sorted once and a move has since changed its order. Merging the list as it
  // stands would let cursors on one position survive when they are not neighbours, so merge in
  // position order and keep the survivors in their list order: the primary cursor stays first.
  LiveCursorList byPosition = _cursors;
  std::stable_sort(byPosition.begin(), byPosition.end(),
                   [](const auto& a, const auto& b) { return comesBefore(*a, *b); });
  const LiveCursorList merged = mergeInPositionOrder(byPosition);
  std::unordered_set<const CursorState*> survivors;
  for (const auto& cursor : merged)
    survivors.insert(cursor.get());
  LiveCursorList kept;
  kept.reserve(merged.size());
  for (const auto& cursor : _cursors) {
    if (survivors.contains(cursor.get())) kept.push_back(cursor);
  }
  _cursors = std::move(kept);
}

void CursorManager::move(MoveDirection direction, bool select) {
  placePendingCursors();
  const std::size_t count = _cursors.size();
  for (std::size_t i = 0; i < count; ++i)
    moveCursorBy(*_cursors[i], direction, select);
  mergeCursors();
}

void CursorManager::move(std::string_view direction, bool select) {
  placePendingCursors();
  const std::optional<MoveDirection> parsed = parseMoveDirection(direction);
  const std::size_t count = _cursors.size();
  for (std::size_t i = 0; i < count; ++i)
    moveCursorBy(*_cursors[i], parsed, select);
  mergeCursors();
}

void CursorManager::moveCursor(CursorState& cursor, MoveDirection direction, bool select) {
  forgetOrder();
  moveCursorBy(cursor, direction, select);
}

void CursorManager::moveCursor(CursorState& cursor, std::string_view direction, bool select) {
  forgetOrder();
  moveCursorBy(cursor, parseMoveDirection(direction), select);
}

void CursorManager::moveCursorBy(CursorState& cursor, std::optional<MoveDirection> direction,
                                 bool select) {
  if (select) anchorSelection(cursor);
  if (!select && cursor.selectionAnchor) {
    const SelectionRange range = normalizeSelection(*cursor.selectionAnchor, positionOf(cursor));
    if (direction == MoveDirection::left || direction == MoveDirection::up) {
      cursor.line = range.startLine;
      cursor.column = range.startColumn;
    } else if (direction == MoveDirection::right || direction == MoveDirection::down) {
      cursor.line = range.endLine;
      cursor.column = range.endColumn;
    }
    cursor.selectionAnchor.reset();
    cursor.desiredCell.reset();
    // Collapsing onto the selection's edge is the whole of a horizontal step.
    if (direction == MoveDirection::left || direction == MoveDirection::right) return;
  }
  if (!select) cursor.selectionAnchor.reset();
  if (direction) stepCursor(cursor, *direction);
}

void CursorManager::moveToPosition(std::int64_t line, std::int64_t column, bool select) {
  placePendingCursors();
  CursorState& cursor = *_cursors.front();
  if (select) anchorSelection(cursor);
  if (!select) cursor.selectionAnchor.reset();
  cursor.line = clampLine(line);
  cursor.column = clampColumn(cursor.line, column);
  cursor.desiredCell.reset();
  mergeCursors();
}

void CursorManager::reset(std::int64_t line, std::int64_t column) {
  placePendingCursors();
  const std::int64_t clampedLine = clampLine(line);
  const std::int64_t clampedColumn = clampColumn(clampedLine, column);
  _cursors = LiveCursorList{std::make_shared<CursorState>(
      CursorState{clampedLine, clampedColumn, std::nullopt, std::nullopt})};
  learnOrder();
}

void initCoreCursorCursorManager() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreCursorCursorManager");
}

}  // namespace zanfo::editor

// Adding cursors: at a position, above and below, and at occurrences of a text.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/core/buffer/cluster_offsets.h"
#include "editor/core/cursor/cursor_manager.h"
#include "editor/core/cursor/word_boundary.h"

namespace zanfo::editor {

namespace {

bool sameMark(LineChangeJournal::Mark a, LineChangeJournal::Mark b) {
  return a.journal == b.journal && a.version == b.version;
}

// The first occurrence of `needle` at or after `from` that starts and ends between clusters; a
// match that would split a character as the user sees it (the "e" of an "e" and its accent) is
// not an occurrence.
std::optional<std::int64_t> findOccurrence(const TextBuffer& buffer, std::string_view needle,
                                           std::int64_t from) {
  const std::string_view text = buffer.getText();
  auto at = static_cast<std::size_t>(from);
  while (at <= text.size()) {
    const std::size_t found = text.find(needle, at);
    if (found == std::string_view::npos) return std::nullopt;
    const auto start = static_cast<std::int64_t>(found);
    const auto end = start + static_cast<std::int64_t>(needle.size());
    if (holdsWholeClusters(buffer, start, end)) return start;
    // No occurrence starts inside the cluster that holds the rejected start.
    at = static_cast<std::size_t>(clusterEndAt(buffer, start));
  }
  return std::nullopt;
}

std::shared_ptr<CursorState> forwardSelection(TextPosition start, TextPosition end) {
  return std::make_shared<CursorState>(CursorState{end.line, end.column, start, std::nullopt});
}

}  // namespace

void CursorManager::addCursorAt(std::int64_t line, std::int64_t column) {
  const std::int64_t clampedLine = clampLine(line);
  const TextPosition position{clampedLine, clampColumn(clampedLine, column)};
  // In a run the list is sorted and merged, and a cursor without a selection on a free position
  // merges with nothing: placing it later in position order is all that sorting and merging
  // would do now.
  if (continueAdditionRun(AdditionRun::atPositions)) {
    _pending.addAt(_cursors, position);
    return;
  }
  if (std::any_of(_cursors.begin(), _cursors.end(), [&](const auto& cursor) {
        return cursor->line == position.line && cursor->column == position.column;
      })) {
    return;
  }
  _cursorsSorted = false;
  _cursors.push_back(std::make_shared<CursorState>(
      CursorState{position.line, position.column, std::nullopt, std::nullopt}));
  sortCursors();
  mergeCursors();
}

void CursorManager::addCursorAbove() {
  addCursorsOnNeighbourLines(-1);
}

void CursorManager::addCursorBelow() {
  addCursorsOnNeighbourLines(+1);
}

void CursorManager::addCursorsOnNeighbourLines(std::int64_t lineStep) {
  placeAdditionRun();
  if (_settled && _frontier && _frontier->lineStep == lineStep &&
      sameMark(_frontier->bufferSeen, _buffer.changes().mark())) {
    addOnFrontier();
    return;
  }
  placeAddedAbove();
  // Gathered apart so that the loop visits only the cursors that existed before the call.
  LiveCursorList added;
  for (const auto& cursor : _cursors) {
    if (const auto place = neighbourPlace(*cursor, lineStep)) {
      // The desired cell travels on unchanged, so a stack of cursors keeps to one cell across
      // short lines.
      added.push_back(std::make_shared<CursorState>(
          CursorState{place->line, place->column, std::nullopt, desiredCellOf(*cursor)}));
    }
  }
  _cursorsSorted = false;
  _cursors.insert(_cursors.end(), added.begin(), added.end());
  sortCursors();
  mergeCursors();
  if (_settled) findFrontier(lineStep);
}

std::optional<TextPosition> CursorManager::neighbourPlace(const CursorState& cursor,
                                                          std::int64_t lineStep) const {
  const std::int64_t target = cursor.line + lineStep;
  if (target < 0 || target >= _buffer.getLineCount()) return std::nullopt;
  return TextPosition{target, columnNearCell(target, static_cast<double>(desiredCellOf(cursor)))};
}

bool CursorManager::holdsCursorAt(TextPosition position) const {
  const auto holds = [&](auto begin, auto end) {
    const auto at = std::partition_point(
        begin, end, [&](const auto& cursor) { return comesBefore(positionOf(*cursor), position); });
    return at != end && positionOf(**at) == position;
  };
  return holds(_addedAbove.rbegin(), _addedAbove.rend()) || holds(_cursors.begin(), _cursors.end());
}

void CursorManager::findFrontier(std::int64_t lineStep) {
  Frontier frontier{lineStep, _buffer.changes().mark(), {}};
  for (const auto& cursor : _cursors) {
    const auto place = neighbourPlace(*cursor, lineStep);
    if (place && !holdsCursorAt(*place)) frontier.open.push_back(cursor);
  }
  _frontier = std::move(frontier);
}

// What the whole pass would do, for the cursors that can still add one: every other cursor has a
// cursor on its place already, which would take the new one's place in the merge. The list is in
// position order and merged, and cursors without selections on free places merge with nothing,
// so each new cursor only has to be put in its place.
void CursorManager::addOnFrontier() {
  Frontier& frontier = *_frontier;
  LiveCursorList added;
  added.reserve(frontier.open.size());
  for (const auto& source : frontier.open) {
    const TextPosition place = *neighbourPlace(*source, frontier.lineStep);
    added.push_back(std::make_shared<CursorState>(
        CursorState{place.line, place.column, std::nullopt, desiredCellOf(*source)}));
  }
  // Of two new cursors on one place, the one made from the earlier cursor stays.
  const auto order = [](const auto& a, const auto& b) { return comesBefore(*a, *b); };
  std::stable_sort(added.begin(), added.end(), order);
  added.erase(
      std::unique(added.begin(), added.end(),
                  [](const auto& a, const auto& b) { return positionOf(*a) == positionOf(*b); }),
      added.end());
  // A stack grows at its end, or at its start, where the new cursors wait beside the list; a few
  // cursors elsewhere each move the pointers behind them, many are merged in with one pass.
  constexpr std::size_t fewCursors = 8;
  const CursorState& top = _addedAbove.empty() ? *_cursors.front() : *_addedAbove.back();
  if (added.empty()) {
    // The stack reached the text's edge: nothing to add.
  } else if (comesBefore(*added.back(), top)) {
    _addedAbove.insert(_addedAbove.end(), added.rbegin(), added.rend());
  } else {
    placeAddedAbove();
    if (!comesBefore(*added.front(), *_cursors.back())) {
      _cursors.insert(_cursors.end(), added.begin(), added.end());
    } else if (added.size() <= fewCursors) {
      for (const auto& cursor : added)
        _cursors.insert(std::upper_bound(_cursors.begin(), _cursors.end(), cursor, order), cursor);
    } else {
      const auto before = static_cast<std::ptrdiff_t>(_cursors.size());
      _cursors.insert(_cursors.end(), added.begin(), added.end());
      std::inplace_merge(_cursors.begin(), _cursors.begin() + before, _cursors.end(), order);
    }
  }
  _cursorsSorted = true;
  // The cursors of the frontier now have a cursor on their places; of the new ones, those whose
  // own place is free take their turn.
  frontier.open.clear();
  for (const auto& cursor : added) {
    const auto place = neighbourPlace(*cursor, frontier.lineStep);
    if (place && !holdsCursorAt(*place)) frontier.open.push_back(cursor);
  }
}

std::string CursorManager::searchTextOf(const CursorState& cursor) const {
  if (cursor.selectionAnchor) {
    return getSelectionText(
        normalizeSelection(*cursor.selectionAnchor, TextPosition{cursor.line, cursor.column}));
  }
  const std::string_view lineText = _buffer.getLineView(cursor.line);
  const auto [start, end] = getWordAtColumn(lineText, cursor.column);
  return std::string(
      lineText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

TextPosition CursorManager::positionOfOffset(std::int64_t offset) const {
  const std::int64_t line = _buffer.getOffsetLine(offset);
  return {line, offset - _buffer.getLineOffset(line)};
}

void CursorManager::selectAllOccurrences() {
  placePendingCursors();
  const std::shared_ptr<CursorState> source = _cursors.front();
  const std::string needle = searchTextOf(*source);
  if (needle.empty()) return;
  const auto needleLength = static_cast<std::int64_t>(needle.size());

  std::vector<std::int64_t> offsets;
  for (std::optional<std::int64_t> found = findOccurrence(_buffer, needle, 0); found;
       found = findOccurrence(_buffer, needle, *found + needleLength)) {
    offsets.push_back(*found);
  }
  if (offsets.empty()) {
    _cursors = LiveCursorList{std::make_shared<CursorState>(
        CursorState{source->line, source->column, std::nullopt, std::nullopt})};
    learnOrder();
    return;
  }

  const std::int64_t lineCount = _buffer.getLineCount();
  std::int64_t line = 0;
  // Offsets grow, so the line scan only moves forward: one step per line passed.
  const auto positionAt = [&](std::int64_t offset) {
    while (line + 1 < lineCount && _buffer.getLineOffset(line + 1) <= offset)
      ++line;
    return TextPosition{line, offset - _buffer.getLineOffset(line)};
  };
  // All records live in one block that the list's pointers share: an occurrence of a short word
  // can make a cursor for every few bytes of the text, and one allocation serves them all.
  auto records = std::make_shared<std::vector<CursorState>>();
  records->reserve(offsets.size());
  for (const std::int64_t offset : offsets) {
    const TextPosition start = positionAt(offset);
    const TextPosition end = positionAt(offset + needleLength);
    records->push_back(CursorState{end.line, end.column, start, std::nullopt});
  }
  LiveCursorList occurrences;
  occurrences.reserve(records->size());
  for (CursorState& record : *records)
    occurrences.emplace_back(records, &record);
  _cursors = std::move(occurrences);
  learnOrder();
}

void CursorManager::addNextOccurrence() {
  // In a run the list is in position order, and the cursors added so far wait beside it in
  // position order, with the starts of all selections at hand.
  bool inRun = continueAdditionRun(AdditionRun::nextOccurrences);
  // The last cursor may take a selection, and the list may come out unmerged.
  forgetOrder();
  const std::shared_ptr<CursorState> lastCursor = inRun ? _pending.last(_cursors) : _cursors.back();
  CursorState& last = *lastCursor;
  std::string needle;
  if (!last.selectionAnchor) {
    const std::string_view lineText = _buffer.getLineView(last.line);
    const auto [start, end] = getWordAtColumn(lineText, last.column);
    if (inRun && end < last.column) {
      // Only a cursor beyond its line's end goes back here, perhaps before others: the run ends
      // and the list stays as this step leaves it.
      placePendingCursors();
      inRun = false;
    }
    needle = std::string(
        lineText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    last.selectionAnchor = TextPosition{last.line, start};
    last.column = end;
    last.desiredCell.reset();
    if (inRun) _pending.lastGotSelection(_cursors);
  } else {
    needle = searchTextOf(last);
  }
  if (needle.empty()) return;

  // The search starts behind the selection, also when it runs backwards: from its start it would
  // find the selected text itself.
  const SelectionRange selected =
      normalizeSelection(*last.selectionAnchor, TextPosition{last.line, last.column});
  const std::int64_t from =
      _buffer.getLineOffset(selected.endLine) +
      std::clamp<std::int64_t>(selected.endColumn, 0, _buffer.getLineLength(selected.endLine));
  std::optional<std::int64_t> found = findOccurrence(_buffer, needle, from);
  if (!found) found = findOccurrence(_buffer, needle, 0);
  if (!found) return;

  const TextPosition start = positionOfOffset(*found);
  // An occurrence counts as selected already when a selection starts there, whichever way it
  // runs; comparing anchors alone would add a second cursor on a backward selection's range.
  const bool selectedAlready =
      inRun ? _pending.selectionStartsAt(start)
            : std::any_of(_cursors.begin(), _cursors.end(), [&](const auto& cursor) {
                if (!cursor->selectionAnchor) return false;
                const SelectionRange range = normalizeSelection(
                    *cursor->selectionAnchor, TextPosition{cursor->line, cursor->column});
                return range.startLine == start.line && range.startColumn == start.column;
              });
  if (selectedAlready) return;
  const TextPosition end = positionOfOffset(*found + static_cast<std::int64_t>(needle.size()));
  if (inRun) {
    _pending.add(_cursors, forwardSelection(start, end));
    return;
  }
  _cursorsSorted = false;
  _cursors.push_back(forwardSelection(start, end));
  sortCursors();
}

}  // namespace zanfo::editor

/*
 * Keeps a view's folds in step with the blocks that can be folded and with edits that add or
 * remove lines. The available ranges only supply extents: folding copies one into the folded list,
 * and from then on that copy is moved by edits and dropped when its start line no longer starts a
 * block. The map from start line to list position must match the folded list after every change,
 * so additions go through enterFold and removals rebuild the map.
 */
#include "editor/core/folding/fold_state.h"

#include <algorithm>

#include "base/module_set_up.h"

namespace zanfo::editor {

void FoldState::setAvailableRanges(std::vector<FoldRange> ranges) {
  _available = std::move(ranges);
  _availableByStart.clear();
  const auto byStart = [](const FoldRange& a, const FoldRange& b) {
    return a.startLine < b.startLine;
  };
  // For ordered input _availableByStart stays empty, which tells firstAvailableAt to search
  // _available itself. Ranges starting at 5, 2 and 5 give the entries (2, 1), (5, 0) and (5, 2),
  // so a search for 5 finds index 0.
  if (!std::is_sorted(_available.begin(), _available.end(), byStart)) {
    _availableByStart.reserve(_available.size());
    for (std::size_t i = 0; i < _available.size(); ++i)
      _availableByStart.emplace_back(_available[i].startLine, i);
    // Stable: of two ranges with one start line, the first given stays first.
    std::stable_sort(_availableByStart.begin(), _availableByStart.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  // A fold that still starts a block keeps the extent it was folded with.
  removeFoldsWhere(
      [this](const FoldRange& fold) { return !firstAvailableAt(fold.startLine).has_value(); });
}

bool FoldState::dropFoldsWhoseBlockWent(const std::function<bool(std::int64_t line)>& startsBlock) {
  const std::size_t before = _folded.size();
  removeFoldsWhere([&](const FoldRange& fold) { return !startsBlock(fold.startLine); });
  return _folded.size() != before;
}

std::optional<std::size_t> FoldState::firstAvailableAt(std::int64_t line) const {
  if (_availableByStart.empty()) {
    const auto at = std::lower_bound(
        _available.begin(), _available.end(), line,
        [](const FoldRange& range, std::int64_t start) { return range.startLine < start; });
    if (at == _available.end() || at->startLine != line) return std::nullopt;
    return static_cast<std::size_t>(at - _available.begin());
  }
  const auto at =
      std::lower_bound(_availableByStart.begin(), _availableByStart.end(), line,
                       [](const auto& entry, std::int64_t start) { return entry.first < start; });
  if (at == _availableByStart.end() || at->first != line) return std::nullopt;
  return at->second;
}

void FoldState::fold(std::int64_t line) {
  if (const auto available = firstAvailableAt(line)) enterFold(_available[*available]);
}

void FoldState::unfold(std::int64_t line) {
  removeFoldsWhere([line](const FoldRange& fold) { return fold.startLine == line; });
}

void FoldState::toggle(std::int64_t line) {
  if (_foldIndex.contains(line)) {
    unfold(line);
  } else {
    fold(line);
  }
}

// A line that is already folded keeps its place in the list but takes the extent of the range now
// available.
void FoldState::foldAll() {
  for (const FoldRange& range : _available)
    enterFold(range);
}

void FoldState::unfoldAll() {
  _folded.clear();
  _foldIndex.clear();
}

bool FoldState::isLineHidden(std::int64_t line) const {
  return std::any_of(_folded.begin(), _folded.end(), [line](const FoldRange& fold) {
    return fold.startLine < line && line <= fold.endLine;
  });
}

LineFoldState FoldState::getFoldState(std::int64_t line) const {
  if (_foldIndex.contains(line)) return LineFoldState::collapsed;
  if (firstAvailableAt(line)) return LineFoldState::expanded;
  return LineFoldState::none;
}

HiddenLines FoldState::getHiddenLines() const {
  std::vector<HiddenLines::Run> runs;
  runs.reserve(_folded.size());
  // A fold from 3 to 7 becomes the run 4 to 7. Nested folds give overlapping runs, which fromRuns
  // joins.
  for (const FoldRange& fold : _folded)
    runs.push_back({fold.startLine + 1, fold.endLine});
  return HiddenLines::fromRuns(std::move(runs));
}

void FoldState::onBufferEdit(std::int64_t line, std::int64_t lineDelta) {
  if (lineDelta == 0) return;
  std::vector<FoldRange> folds = std::move(_folded);
  unfoldAll();
  for (const FoldRange& fold : folds) {
    FoldRange moved = fold;
    if (fold.startLine > line) {
      moved = {fold.startLine + lineDelta, fold.endLine + lineDelta};
      if (moved.startLine < 0 || moved.endLine <= moved.startLine) continue;
    } else if (fold.endLine >= line) {
      moved.endLine = fold.endLine + lineDelta;
      if (moved.endLine <= moved.startLine) continue;
    }
    // Two folds that land on one start line: the later one's record wins.
    enterFold(moved);
  }
}

void FoldState::enterFold(const FoldRange& range) {
  // try_emplace leaves an existing entry alone and returns it, so folding again overwrites the
  // record in place. For a new start line the stored position is the one push_back is about to
  // fill.
  const auto [at, added] = _foldIndex.try_emplace(range.startLine, _folded.size());
  if (added) {
    _folded.push_back(range);
  } else {
    _folded[at->second] = range;
  }
}

void FoldState::removeFoldsWhere(const auto& drop) {
  const auto removed = std::remove_if(_folded.begin(), _folded.end(), drop);
  if (removed == _folded.end()) return;
  _folded.erase(removed, _folded.end());
  // Erasing shifts the later folds forward, so their stored positions no longer hold.
  reindex();
}

void FoldState::reindex() {
  _foldIndex.clear();
  for (std::size_t i = 0; i < _folded.size(); ++i)
    _foldIndex.emplace(_folded[i].startLine, i);
}

void initCoreFoldingFoldState() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreFoldingFoldState");
}

}  // namespace zanfo::editor

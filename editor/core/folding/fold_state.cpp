#include "editor/core/folding/fold_state.h"

#include <algorithm>

namespace zanfo::editor {

void FoldState::setAvailableRanges(std::vector<FoldRange> ranges) {
  _available = std::move(ranges);
  _firstAvailableAt.clear();
  for (std::size_t i = 0; i < _available.size(); ++i)
    _firstAvailableAt.try_emplace(_available[i].startLine, i);
  // A fold that still starts a block keeps the extent it was folded with.
  removeFoldsWhere(
      [this](const FoldRange& fold) { return !_firstAvailableAt.contains(fold.startLine); });
}

void FoldState::fold(std::int64_t line) {
  const auto available = _firstAvailableAt.find(line);
  if (available != _firstAvailableAt.end()) enterFold(_available[available->second]);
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
  if (_firstAvailableAt.contains(line)) return LineFoldState::expanded;
  return LineFoldState::none;
}

std::set<std::int64_t> FoldState::getHiddenLines() const {
  std::set<std::int64_t> hidden;
  for (const FoldRange& fold : _folded) {
    for (std::int64_t line = fold.startLine + 1; line <= fold.endLine; ++line)
      hidden.insert(hidden.end(), line);
  }
  return hidden;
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
  reindex();
}

void FoldState::reindex() {
  _foldIndex.clear();
  for (std::size_t i = 0; i < _folded.size(); ++i)
    _foldIndex.emplace(_folded[i].startLine, i);
}

}  // namespace zanfo::editor

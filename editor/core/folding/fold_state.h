#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "editor/core/folding/fold_range.h"
#include "editor/core/folding/hidden_lines.h"
#include "editor/core/folding/line_fold_state.h"

namespace zanfo::editor {

// The folding of one editor view, on line numbers alone: the foldable blocks the syntax engine
// last reported (available) and the blocks that are folded, each kept under its start line in
// the order it was first folded. A fold keeps the extent it was folded with until it is folded
// again; it goes when its start line no longer starts an available block. No operation fails:
// lines are not checked against a document, and ranges are taken as they come.
class FoldState {
 public:
  // Keeps the list as given and drops every fold whose start line starts none of its ranges.
  void setAvailableRanges(std::vector<FoldRange> ranges);
  // Drops every fold whose start line no longer starts a block, as setAvailableRanges would with
  // the blocks found anew, asking only about the folds' own start lines; the available ranges
  // stay as they are. Answers whether a fold went.
  bool dropFoldsWhoseBlockWent(const std::function<bool(std::int64_t line)>& startsBlock);

  // Folds the first available range that starts at the line; nothing when none does.
  void fold(std::int64_t line);
  void unfold(std::int64_t line);
  void toggle(std::int64_t line);
  // Folds every available range (of two with one start line, the later); folds already made stay.
  void foldAll();
  void unfoldAll();

  // True when a fold hides the line: it lies after the fold's start line, up to its end line.
  bool isLineHidden(std::int64_t line) const;
  // collapsed: folded there (even when an outer fold hides the line); expanded: an available
  // range starts there; none otherwise.
  LineFoldState getFoldState(std::int64_t line) const;
  // Every hidden line, once, as runs: one run per fold at most, so a fold costs the same
  // however many lines it hides. Built anew on every call.
  HiddenLines getHiddenLines() const;

  // Moves the folds after lineDelta lines were inserted (positive) or removed (negative) at the
  // line: folds after it move, folds that hold it grow or shrink, and a fold that would start
  // before line 0 or no longer reach past its start line goes. The available ranges stay.
  void onBufferEdit(std::int64_t line, std::int64_t lineDelta);

  std::int64_t foldedCount() const { return static_cast<std::int64_t>(_folded.size()); }
  std::int64_t availableCount() const { return static_cast<std::int64_t>(_available.size()); }
  // In the order they were first folded.
  const std::vector<FoldRange>& foldedRanges() const { return _folded; }
  const std::vector<FoldRange>& availableRanges() const { return _available; }

 private:
  // Replaces the fold at the range's start line in its place, or adds it last.
  void enterFold(const FoldRange& range);
  void removeFoldsWhere(const auto& drop);
  void reindex();
  // The index of the first available range that starts at the line.
  std::optional<std::size_t> firstAvailableAt(std::int64_t line) const;

  std::vector<FoldRange> _folded;
  // Start line -> index into _folded.
  std::unordered_map<std::int64_t, std::size_t> _foldIndex;
  std::vector<FoldRange> _available;
  // The available ranges' start lines with their indices, ordered by start line; left empty
  // when the ranges come ordered (as the syntax engine gives them), which are searched as they
  // are: the ranges are replaced after every edit, and a long document has hundreds of
  // thousands of them.
  std::vector<std::pair<std::int64_t, std::size_t>> _availableByStart;
};

// Module set-up in the editor's start-up order. The module keeps no state, so there is nothing
// to set up; the call marks its place in the order.
void initCoreFoldingFoldState();

}  // namespace zanfo::editor

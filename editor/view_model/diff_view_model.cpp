/*
 * Holds one computed diff and an index that walks its hunks. computeDiff and clear set the diff
 * and the index together; stepping, marking and listing then work on that one stored list, so a
 * decision recorded by mark shows in getPendingHunks and through the pointers currentHunk returns.
 * Those pointers lead into the stored list and must not be used after the next computeDiff or
 * clear.
 */
#include "editor/view_model/diff_view_model.h"

#include <atomic>

#include "base/module_set_up.h"
#include "editor/core/diff/diff_compute.h"

namespace zanfo::editor {

void DiffViewModel::computeDiff(std::string_view originalText, std::string_view modifiedText) {
  // The free function of the diff module, not this member.
  _diff = ::zanfo::editor::computeDiff(originalText, modifiedText);
  _currentHunkIndex = _diff->hunks.empty() ? -1 : 0;
}

const DiffHunk* DiffViewModel::nextHunk() {
  return step(1);
}

const DiffHunk* DiffViewModel::prevHunk() {
  return step(-1);
}

const DiffHunk* DiffViewModel::step(std::int64_t delta) {
  const std::int64_t count = hunkCount();
  if (count == 0) return nullptr;
  // Adding count before the second % keeps the index from going negative: with 3 hunks, stepping
  // back from 0 gives (-1 % 3 + 3) % 3 = 2.
  _currentHunkIndex = ((_currentHunkIndex + delta) % count + count) % count;
  return currentHunk();
}

void DiffViewModel::mark(std::int64_t index, HunkState state) {
  // Without a diff hunkCount() is 0, so no index gets past this to the dereference.
  if (index < 0 || index >= hunkCount()) return;
  _diff->hunks[static_cast<std::size_t>(index)].state = state;
}

void DiffViewModel::markAll(HunkState state) {
  if (!_diff) return;
  for (DiffHunk& hunk : _diff->hunks)
    hunk.state = state;
}

std::vector<DiffHunk> DiffViewModel::getPendingHunks() const {
  std::vector<DiffHunk> pending;
  if (!_diff) return pending;
  for (const DiffHunk& hunk : _diff->hunks) {
    if (hunk.state == HunkState::pending) pending.push_back(hunk);
  }
  return pending;
}

void DiffViewModel::clear() {
  _diff.reset();
  _currentHunkIndex = -1;
}

const DiffHunk* DiffViewModel::currentHunk() const {
  if (_currentHunkIndex < 0 || _currentHunkIndex >= hunkCount()) return nullptr;
  return &_diff->hunks[static_cast<std::size_t>(_currentHunkIndex)];
}

void initViewModelDiffViewModel() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the class keeps no module state.
  setUpModuleOnce(setUp, "initViewModelDiffViewModel");
}

}  // namespace zanfo::editor

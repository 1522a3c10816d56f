#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/diff/diff_result.h"

namespace zanfo::editor {

// The state behind a diff view: the line diff of an original and a modified text, the display
// mode, and a current hunk that steps through the hunks. Accepting or rejecting a hunk only
// records the decision in the hunk: no text is edited and the current hunk stays.
//
// Invariant: the current index is -1 when there is no diff or it has no hunks, else an index of
// the hunk list.
class DiffViewModel {
 public:
  // Stored and reported; nothing here depends on it.
  void setMode(std::string mode) { _mode = std::move(mode); }

  // Replaces the diff (with the decisions recorded in it) and makes the first hunk current.
  void computeDiff(std::string_view originalText, std::string_view modifiedText);

  // Step to the next or previous hunk, wrapping, whatever the hunks' states; none without hunks.
  const DiffHunk* nextHunk();
  const DiffHunk* prevHunk();

  // An index outside the hunk list, or no diff, changes nothing.
  void acceptHunk(std::int64_t index) { mark(index, HunkState::accepted); }
  void rejectHunk(std::int64_t index) { mark(index, HunkState::rejected); }
  void acceptAll() { markAll(HunkState::accepted); }
  void rejectAll() { markAll(HunkState::rejected); }

  // The hunks still undecided, in document order.
  std::vector<DiffHunk> getPendingHunks() const;

  // Forgets the diff; the mode stays.
  void clear();

  // The diff itself: a decision recorded later shows in it.
  const std::optional<DiffResult>& diff() const { return _diff; }
  const std::string& mode() const { return _mode; }
  std::int64_t currentHunkIndex() const { return _currentHunkIndex; }
  const DiffHunk* currentHunk() const;

 private:
  std::int64_t hunkCount() const {
    return _diff ? static_cast<std::int64_t>(_diff->hunks.size()) : 0;
  }
  const DiffHunk* step(std::int64_t delta);
  void mark(std::int64_t index, HunkState state);
  void markAll(HunkState state);

  std::optional<DiffResult> _diff;
  std::string _mode = "inline";
  std::int64_t _currentHunkIndex = -1;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initViewModelDiffViewModel();

}  // namespace zanfo::editor

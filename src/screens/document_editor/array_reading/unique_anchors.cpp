/*
 * Pairs the values found exactly once on each side, then keeps a longest run of pairs whose
 * indexes rise on both sides. Counting takes one pass over each array and the run is found by
 * binary search, so the cost stays near linear.
 */
#include "screens/document_editor/array_reading/unique_anchors.h"

#include <algorithm>

namespace zanfo::document_editor {

std::vector<std::pair<std::size_t, std::size_t>> uniqueAnchors(const std::vector<int>& edited,
                                                               const std::vector<int>& stored,
                                                               int valueCount) {
  const auto count = static_cast<std::size_t>(valueCount);
  std::vector<int> editedTimes(count, 0);
  std::vector<int> storedTimes(count, 0);
  std::vector<std::size_t> storedAt(count, 0);
  for (const int value : edited)
    ++editedTimes[static_cast<std::size_t>(value)];
  for (std::size_t j = 0; j < stored.size(); ++j) {
    const auto value = static_cast<std::size_t>(stored[j]);
    ++storedTimes[value];
    // Later copies overwrite earlier ones, which does no harm: only values counted once are read
    // back.
    storedAt[value] = j;
  }
  std::vector<std::pair<std::size_t, std::size_t>> once;
  // Pairs come out in edited order, so only their stored indexes still have to rise.
  for (std::size_t i = 0; i < edited.size(); ++i) {
    const auto value = static_cast<std::size_t>(edited[i]);
    if (editedTimes[value] == 1 && storedTimes[value] == 1) once.emplace_back(i, storedAt[value]);
  }
  // Patience sorting: tails[l] ends the best run of length l + 1 found so far, the one whose
  // stored index is least; before[p] is the pair before p in its run.
  std::vector<std::size_t> tails;
  // once.size() means no pair before, and ends the walk back.
  std::vector<std::size_t> before(once.size(), once.size());
  for (std::size_t p = 0; p < once.size(); ++p) {
    // Stored indexes 4, 1, 3: 1 replaces 4 as the end of length one, 3 extends it, and the run is
    // 1, 3.
    const auto longer = std::lower_bound(
        tails.begin(), tails.end(), once[p].second,
        [&](std::size_t tail, std::size_t storedIndex) { return once[tail].second < storedIndex; });
    if (longer != tails.begin()) before[p] = *(longer - 1);
    if (longer == tails.end()) {
      tails.push_back(p);
    } else {
      *longer = p;
    }
  }
  std::vector<std::pair<std::size_t, std::size_t>> run;
  for (std::size_t p = tails.empty() ? once.size() : tails.back(); p < once.size(); p = before[p])
    run.push_back(once[p]);
  std::reverse(run.begin(), run.end());
  return run;
}

}  // namespace zanfo::document_editor

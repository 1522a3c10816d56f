/*
 * Turns sets of lines or loose runs into ordered, separate runs and answers questions about them
 * by binary search. Beside the runs stands a running total of the lines hidden before each one;
 * the two lists must stay the same length and order, so building runs ends with countRuns.
 * Questions about a line start from the first run that ends at or after it, while lineAtRow uses
 * the totals to turn run starts into rows.
 */
#include "editor/core/folding/hidden_lines.h"

#include <algorithm>

namespace zanfo::editor {

HiddenLines::HiddenLines(std::initializer_list<std::int64_t> lines)
    : HiddenLines(std::set<std::int64_t>(lines)) {}

HiddenLines::HiddenLines(const std::set<std::int64_t>& lines) {
  for (const std::int64_t line : lines) {
    // A set yields its lines ascending and without duplicates, so comparing with the last run is
    // enough: 3, 4, 5 and 9 become 3 to 5 and 9 to 9.
    if (!_runs.empty() && _runs.back().last + 1 == line) {
      _runs.back().last = line;
    } else {
      _runs.push_back({line, line});
    }
  }
  countRuns();
}

HiddenLines HiddenLines::fromRuns(std::vector<Run> runs) {
  std::erase_if(runs, [](const Run& run) { return run.last < run.first; });
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
  HiddenLines hidden;
  for (const Run& run : runs) {
    // Written so that a run up to the largest line does not overflow.
    if (!hidden._runs.empty() && run.first - 1 <= hidden._runs.back().last) {
      // The maximum matters when a run lies inside the one before it: 2 to 9 followed by 4 to 6
      // must still end at 9.
      hidden._runs.back().last = std::max(hidden._runs.back().last, run.last);
    } else {
      hidden._runs.push_back(run);
    }
  }
  hidden.countRuns();
  return hidden;
}

void HiddenLines::countRuns() {
  _hiddenBefore.clear();
  _hiddenBefore.reserve(_runs.size());
  std::int64_t before = 0;
  for (const Run& run : _runs) {
    _hiddenBefore.push_back(before);
    before += run.length();
  }
}

std::size_t HiddenLines::size() const {
  if (_runs.empty()) return 0;
  return static_cast<std::size_t>(_hiddenBefore.back() + _runs.back().length());
}

std::size_t HiddenLines::firstRunFrom(std::int64_t line) const {
  // The search relies on the last lines ascending too, which holds because the runs never overlap.
  return static_cast<std::size_t>(
      std::partition_point(_runs.begin(), _runs.end(),
                           [line](const Run& run) { return run.last < line; }) -
      _runs.begin());
}

const HiddenLines::Run* HiddenLines::runHolding(std::int64_t line) const {
  const std::size_t at = firstRunFrom(line);
  if (at == _runs.size() || _runs[at].first > line) return nullptr;
  return &_runs[at];
}

bool HiddenLines::contains(std::int64_t line) const {
  return runHolding(line) != nullptr;
}

std::int64_t HiddenLines::countBefore(std::int64_t line) const {
  const std::size_t at = firstRunFrom(line);
  if (at == _runs.size()) return static_cast<std::int64_t>(size());
  const Run& run = _runs[at];
  return _hiddenBefore[at] + std::max<std::int64_t>(0, line - run.first);
}

std::int64_t HiddenLines::countIn(std::int64_t from, std::int64_t to) const {
  if (to <= from) return 0;
  return countBefore(to) - countBefore(from);
}

std::int64_t HiddenLines::lineAtRow(std::int64_t row) const {
  // Run k starts on the row runs[k].first - hiddenBefore[k], which grows with k: the runs that
  // start on or before the row are the ones that push it down.
  std::size_t pushing = 0;
  std::size_t count = _runs.size();
  while (count > 0) {
    const std::size_t half = count / 2;
    const std::size_t middle = pushing + half;
    if (_runs[middle].first - _hiddenBefore[middle] <= row) {
      pushing = middle + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  if (pushing == 0) return row;
  // With runs 3 to 5 and 8 to 9, which start on rows 3 and 5, row 4 is pushed by the first alone
  // and gives 4 + 0 + 3 = 7; row 5 is pushed by both and gives 5 + 3 + 2 = 10.
  return row + _hiddenBefore[pushing - 1] + _runs[pushing - 1].length();
}

std::set<std::int64_t> HiddenLines::lines() const {
  std::set<std::int64_t> all;
  for (const Run& run : _runs) {
    for (std::int64_t line = run.first; line <= run.last; ++line)
      all.insert(all.end(), line);
  }
  return all;
}

}  // namespace zanfo::editor

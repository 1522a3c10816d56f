#include "screens/document_editor/element_alignment.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "editor/core/diff/edit_script.h"

namespace zanfo::document_editor {
namespace {

using Anchors = std::vector<std::pair<std::size_t, std::size_t>>;

// A search costs about (elements + differences) × differences: the bounds keep one search, and
// all the gaps' searches together, to a few milliseconds.
constexpr std::int64_t kMostDifferences = 512;
constexpr std::int64_t kMostSteps = std::int64_t{1} << 23;
constexpr std::int64_t kMostGapSteps = std::int64_t{1} << 24;
// A run of several anchors of one value moves a few places at most.
constexpr std::int64_t kMostShifts = 16;
constexpr int kMostLineUpPasses = 4;

// The common run of edited[editedFrom, editedEnd) and stored[storedFrom, storedEnd).
std::optional<Anchors> searchRun(const std::vector<int>& edited, const std::vector<int>& stored,
                                 std::size_t editedFrom, std::size_t editedEnd,
                                 std::size_t storedFrom, std::size_t storedEnd,
                                 std::int64_t mostSteps) {
  const auto same = [&](std::int64_t x, std::int64_t y) {
    return stored[storedFrom + static_cast<std::size_t>(x)] ==
           edited[editedFrom + static_cast<std::size_t>(y)];
  };
  const auto script =
      editor::shortestEditScript(static_cast<std::int64_t>(storedEnd - storedFrom),
                                 static_cast<std::int64_t>(editedEnd - editedFrom), same,
                                 {.mostDifferences = kMostDifferences, .mostSteps = mostSteps});
  if (!script) return std::nullopt;
  Anchors anchors;
  for (const editor::EditStep& step : *script) {
    if (step.type != editor::EditStepType::equal) continue;
    anchors.emplace_back(editedFrom + static_cast<std::size_t>(step.modified),
                         storedFrom + static_cast<std::size_t>(step.original));
  }
  return anchors;
}

// The elements whose value stands once among the edited ones and once among the stored ones,
// in the longest order that both keep (a longest increasing run, by patience sorting).
Anchors uniqueAnchors(const std::vector<int>& edited, const std::vector<int>& stored,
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
    storedAt[value] = j;
  }
  Anchors once;
  for (std::size_t i = 0; i < edited.size(); ++i) {
    const auto value = static_cast<std::size_t>(edited[i]);
    if (editedTimes[value] == 1 && storedTimes[value] == 1) once.emplace_back(i, storedAt[value]);
  }
  // tails[l]: the pair that ends the best run of length l + 1 found so far, the one whose stored
  // index is least; before[p]: the pair before p in its run.
  std::vector<std::size_t> tails;
  std::vector<std::size_t> before(once.size(), once.size());
  for (std::size_t p = 0; p < once.size(); ++p) {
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
  Anchors run;
  for (std::size_t p = tails.empty() ? once.size() : tails.back(); p < once.size(); p = before[p])
    run.push_back(once[p]);
  std::reverse(run.begin(), run.end());
  return run;
}

// Past the bound: the unique anchors, and each gap between them searched on its own.
ElementAlignment alignByUniqueValues(const std::vector<int>& edited, const std::vector<int>& stored,
                                     int valueCount) {
  const Anchors unique = uniqueAnchors(edited, stored, valueCount);
  ElementAlignment alignment;
  alignment.pastTheBound = true;
  std::int64_t budget = kMostGapSteps;
  std::size_t editedFrom = 0;
  std::size_t storedFrom = 0;
  for (std::size_t g = 0; g <= unique.size(); ++g) {
    const std::size_t editedEnd = g < unique.size() ? unique[g].first : edited.size();
    const std::size_t storedEnd = g < unique.size() ? unique[g].second : stored.size();
    bool unknown = false;
    if (editedEnd == editedFrom + 1 && storedEnd == storedFrom + 1) {
      // One element changed in place, the most common gap: no search needed.
      if (edited[editedFrom] == stored[storedFrom]) {
        alignment.anchors.emplace_back(editedFrom, storedFrom);
        alignment.unknownOrder.push_back(false);
      }
    } else if (editedEnd > editedFrom && storedEnd > storedFrom) {
      const auto length =
          static_cast<std::int64_t>(editedEnd - editedFrom + storedEnd - storedFrom);
      const std::int64_t mostCost = length * std::min(length, kMostDifferences);
      std::optional<Anchors> run;
      if (budget > 0) {
        run = searchRun(edited, stored, editedFrom, editedEnd, storedFrom, storedEnd, budget);
        budget -= std::min(mostCost, budget);
      }
      if (run) {
        for (const auto& anchor : *run) {
          alignment.anchors.push_back(anchor);
          alignment.unknownOrder.push_back(false);
        }
      } else {
        unknown = true;
      }
    }
    alignment.unknownOrder.push_back(unknown);
    if (g < unique.size()) {
      alignment.anchors.push_back(unique[g]);
      editedFrom = unique[g].first + 1;
      storedFrom = unique[g].second + 1;
    }
  }
  return alignment;
}

// The runs of anchors that follow each other on both sides and hold one value: [first, end).
std::vector<std::pair<std::size_t, std::size_t>> runsOfOneValue(const Anchors& anchors,
                                                                const std::vector<int>& edited) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t first = 0; first < anchors.size();) {
    std::size_t end = first + 1;
    while (end < anchors.size() && anchors[end].first == anchors[end - 1].first + 1 &&
           anchors[end].second == anchors[end - 1].second + 1 &&
           edited[anchors[end].first] == edited[anchors[first].first]) {
      ++end;
    }
    runs.emplace_back(first, end);
    first = end;
  }
  return runs;
}

// Moves the run of anchors [first, end) to other elements of its value beside it, where that
// leaves the gaps on both sides closer to as many edited as stored elements: a single anchor
// anywhere within the gaps beside it, a longer run a few places at most. Where both gaps stay as
// far from that as they were, it moves when that lines up the gap `toward` which the pass goes
// (the one before, going forward): the next run may then take the difference. Whether it moved.
bool lineUpRun(ElementAlignment& alignment, const std::vector<int>& edited,
               const std::vector<int>& stored, std::size_t first, std::size_t end, bool forward) {
  Anchors& anchors = alignment.anchors;
  const std::size_t count = anchors.size();
  if (alignment.unknownOrder[first] || alignment.unknownOrder[end]) return false;
  const int value = edited[anchors[first].first];
  const std::size_t length = end - first;
  const std::size_t editedFrom = first == 0 ? 0 : anchors[first - 1].first + 1;
  const std::size_t storedFrom = first == 0 ? 0 : anchors[first - 1].second + 1;
  const std::size_t editedEnd = end == count ? edited.size() : anchors[end].first;
  const std::size_t storedEnd = end == count ? stored.size() : anchors[end].second;
  const auto editedAt = static_cast<std::int64_t>(anchors[first].first);
  const auto storedAt = static_cast<std::int64_t>(anchors[first].second);
  const auto beforeEdited = editedAt - static_cast<std::int64_t>(editedFrom);
  const auto beforeStored = storedAt - static_cast<std::int64_t>(storedFrom);
  const auto afterEdited =
      static_cast<std::int64_t>(editedEnd) - editedAt - static_cast<std::int64_t>(length);
  const auto afterStored =
      static_cast<std::int64_t>(storedEnd) - storedAt - static_cast<std::int64_t>(length);
  // How far both gaps are from as many edited as stored elements, then the one behind the pass.
  const auto distance = [&](std::int64_t editedShift, std::int64_t storedShift) {
    const std::int64_t before = std::abs(beforeEdited + editedShift - beforeStored - storedShift);
    const std::int64_t after = std::abs(afterEdited - editedShift - afterStored + storedShift);
    return std::pair{before + after, forward ? before : after};
  };
  const auto holdsRun = [&](const std::vector<int>& side, std::int64_t from) {
    for (std::size_t t = 0; t < length; ++t) {
      if (side[static_cast<std::size_t>(from) + t] != value) return false;
    }
    return true;
  };
  auto best = distance(0, 0);
  std::int64_t bestEditedShift = 0;
  std::int64_t bestStoredShift = 0;
  const std::int64_t reach = length == 1 ? std::numeric_limits<std::int64_t>::max() : kMostShifts;
  for (const bool editedSide : {true, false}) {
    const std::int64_t least = -std::min(editedSide ? beforeEdited : beforeStored, reach);
    const std::int64_t most = std::min(editedSide ? afterEdited : afterStored, reach);
    for (std::int64_t shift = least; shift <= most; ++shift) {
      if (shift == 0 ||
          !holdsRun(editedSide ? edited : stored, (editedSide ? editedAt : storedAt) + shift)) {
        continue;
      }
      const std::int64_t editedShift = editedSide ? shift : 0;
      const std::int64_t storedShift = editedSide ? 0 : shift;
      const auto moved = distance(editedShift, storedShift);
      const bool nearer = std::abs(shift) < std::abs(bestEditedShift + bestStoredShift);
      if (moved < best || (moved == best && nearer)) {
        best = moved;
        bestEditedShift = editedShift;
        bestStoredShift = storedShift;
      }
    }
  }
  if (bestEditedShift == 0 && bestStoredShift == 0) return false;
  for (std::size_t a = first; a < end; ++a) {
    anchors[a].first =
        static_cast<std::size_t>(static_cast<std::int64_t>(anchors[a].first) + bestEditedShift);
    anchors[a].second =
        static_cast<std::size_t>(static_cast<std::int64_t>(anchors[a].second) + bestStoredShift);
  }
  return true;
}

// Where equal values could line up in more than one way (a value typed over the element before
// an equal one), lines them up so that each gap holds as many edited as stored elements where it
// can: the changed element then stands in the place of the one it replaced. Passes go forward and
// backward by turns, since a run that moves can make room for the one beside it.
void lineUpRunsOfOneValue(ElementAlignment& alignment, const std::vector<int>& edited,
                          const std::vector<int>& stored) {
  for (int pass = 0; pass < kMostLineUpPasses; ++pass) {
    const bool forward = pass % 2 == 0;
    auto runs = runsOfOneValue(alignment.anchors, edited);
    if (!forward) std::reverse(runs.begin(), runs.end());
    bool moved = false;
    for (const auto& [first, end] : runs)
      moved = lineUpRun(alignment, edited, stored, first, end, forward) || moved;
    if (!moved && pass > 0) return;
  }
}

}  // namespace

ElementAlignment alignElements(const std::vector<int>& edited, const std::vector<int>& stored,
                               int valueCount) {
  ElementAlignment alignment;
  if (std::optional<Anchors> run =
          searchRun(edited, stored, 0, edited.size(), 0, stored.size(), kMostSteps)) {
    alignment.anchors = std::move(*run);
    alignment.unknownOrder.assign(alignment.anchors.size() + 1, false);
  } else {
    alignment = alignByUniqueValues(edited, stored, valueCount);
  }
  lineUpRunsOfOneValue(alignment, edited, stored);
  return alignment;
}

}  // namespace zanfo::document_editor

#include "screens/document_editor/array_reading/array_stretches.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zanfo::document_editor {
namespace {

// Whether the leanings seen so far and `lean` (-1, 0 or 1) never point both ways.
bool agrees(int& seen, int lean) {
  if (lean == 0) return true;
  if (seen == 0) seen = lean;
  return seen == lean;
}

int signOf(std::int64_t count) {
  return count > 0 ? 1 : (count < 0 ? -1 : 0);
}

}  // namespace

std::vector<Stretch> stretchesOf(const ShownKinds& kinds, std::size_t editedFrom,
                                 std::size_t editedEnd, std::size_t storedFrom,
                                 std::size_t storedEnd, HeldBytes& held) {
  const std::vector<int>& edited = kinds.editedValue;
  const std::vector<int>& stored = kinds.storedValue;
  const std::size_t values = kinds.storedAlike.size();
  const auto once = [&](std::size_t v) {
    return kinds.editedTimes[v] == 1 && kinds.storedTimes[v] == 1;
  };
  std::size_t separators = 0;
  for (std::size_t v = 0; v < values; ++v)
    separators += once(v) ? 1 : 0;
  // By value: its stored place, balance and leaning (20 bytes); by value that stands once on each
  // side: its places, its link and tail in the runs and its stretch (64); the values a stretch
  // holds (16 for each element, twice over as they grow).
  if (separators == 0 || !held.take(20 * values + 64 * separators +
                                    16 * (editedEnd - editedFrom + storedEnd - storedFrom))) {
    return {};
  }
  std::vector<std::size_t> storedAt(values);
  for (std::size_t j = storedFrom; j < storedEnd; ++j) {
    if (once(static_cast<std::size_t>(stored[j])))
      storedAt[static_cast<std::size_t>(stored[j])] = j;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  pairs.reserve(separators);
  for (std::size_t i = editedFrom; i < editedEnd; ++i) {
    const auto v = static_cast<std::size_t>(edited[i]);
    if (once(v)) pairs.emplace_back(i, storedAt[v]);
  }
  // The separators, the longest run of those pairs whose stored places ascend, by patience
  // sorting: tails[l] ends the best run of length l + 1 found so far, the one whose stored place
  // is least; before[p] is the pair before p in its run.
  std::vector<std::uint32_t> tails;
  tails.reserve(separators);
  std::vector<std::uint32_t> before(pairs.size(), static_cast<std::uint32_t>(pairs.size()));
  for (std::uint32_t p = 0; p < pairs.size(); ++p) {
    const auto longer = std::lower_bound(tails.begin(), tails.end(), pairs[p].second,
                                         [&](std::uint32_t tail, std::uint32_t storedPlace) {
                                           return pairs[tail].second < storedPlace;
                                         });
    if (longer != tails.begin()) before[p] = *(longer - 1);
    if (longer == tails.end()) {
      tails.push_back(p);
    } else {
      *longer = p;
    }
  }

  // By value: how many more times it stands edited than stored in the stretch being read, and
  // which way it leaned in those read so far.
  std::vector<std::int64_t> balance(values, 0);
  std::vector<int> valueLean(values, 0);
  std::vector<std::size_t> counted;
  int lengthLean = 0;
  // From the last stretch to the first: the leanings agree in any order.
  std::vector<Stretch> stretches;
  stretches.reserve(tails.size() + 1);
  std::size_t editedSeparator = editedEnd;
  std::size_t storedSeparator = storedEnd;
  for (std::uint32_t p = tails.back();; p = before[p]) {
    const std::size_t i = p < pairs.size() ? pairs[p].first + 1 : editedFrom;
    const std::size_t j = p < pairs.size() ? pairs[p].second + 1 : storedFrom;
    const std::size_t n = editedSeparator - i;
    const std::size_t m = storedSeparator - j;
    const bool unchanged =
        n == m && std::equal(edited.begin() + static_cast<std::ptrdiff_t>(i),
                             edited.begin() + static_cast<std::ptrdiff_t>(editedSeparator),
                             stored.begin() + static_cast<std::ptrdiff_t>(j));
    if (!unchanged) {
      if (!agrees(lengthLean, signOf(static_cast<std::int64_t>(n) - static_cast<std::int64_t>(m))))
        return {};
      const auto count = [&](int value, int by) {
        const auto v = static_cast<std::size_t>(value);
        if (balance[v] == 0) counted.push_back(v);
        balance[v] += by;
      };
      for (std::size_t t = i; t < editedSeparator; ++t)
        count(edited[t], 1);
      for (std::size_t t = j; t < storedSeparator; ++t)
        count(stored[t], -1);
      for (const std::size_t v : counted) {
        if (!agrees(valueLean[v], signOf(balance[v]))) return {};
      }
      for (const std::size_t v : counted)
        balance[v] = 0;
      counted.clear();
    }
    stretches.push_back(Stretch{i, editedSeparator, j, storedSeparator, unchanged});
    if (p == pairs.size()) break;
    editedSeparator = pairs[p].first;
    storedSeparator = pairs[p].second;
  }
  std::reverse(stretches.begin(), stretches.end());
  return stretches;
}

}  // namespace zanfo::document_editor

#include "screens/document_editor/array_reading/array_stretches.h"

#include <cstdint>
#include <utility>

#include "screens/document_editor/array_reading/unique_anchors.h"

namespace zanfo::document_editor {
namespace {

// Which way a count leans: -1, 0 or 1.
int leaning(std::size_t edited, std::size_t stored) {
  return edited > stored ? 1 : (edited < stored ? -1 : 0);
}

// Whether the leanings seen so far and `lean` never point both ways.
bool agrees(int& seen, int lean) {
  if (lean == 0) return true;
  if (seen == 0) seen = lean;
  return seen == lean;
}

}  // namespace

std::vector<Stretch> stretchesOf(const std::vector<int>& editedValue,
                                 const std::vector<int>& storedValue, std::size_t valueCount,
                                 std::size_t editedFrom, std::size_t editedEnd,
                                 std::size_t storedFrom, std::size_t storedEnd) {
  const std::vector<int> edited(editedValue.begin() + static_cast<std::ptrdiff_t>(editedFrom),
                                editedValue.begin() + static_cast<std::ptrdiff_t>(editedEnd));
  const std::vector<int> stored(storedValue.begin() + static_cast<std::ptrdiff_t>(storedFrom),
                                storedValue.begin() + static_cast<std::ptrdiff_t>(storedEnd));
  auto separators = uniqueAnchors(edited, stored, static_cast<int>(valueCount));
  if (separators.empty()) return {};
  separators.emplace_back(edited.size(), stored.size());

  std::vector<Stretch> stretches;
  std::vector<int> valueLean(valueCount, 0);
  // Where a value was last counted, so that each stretch counts its own from 0.
  std::vector<std::size_t> countedIn(valueCount, SIZE_MAX);
  std::vector<std::size_t> editedHere(valueCount, 0);
  std::vector<std::size_t> storedHere(valueCount, 0);
  int lengthLean = 0;
  std::size_t i = 0;
  std::size_t j = 0;
  for (const auto& [editedSeparator, storedSeparator] : separators) {
    Stretch stretch{editedFrom + i, editedFrom + editedSeparator, storedFrom + j,
                    storedFrom + storedSeparator, false};
    const std::size_t n = editedSeparator - i;
    const std::size_t m = storedSeparator - j;
    stretch.unchanged = n == m;
    for (std::size_t t = 0; t < n && stretch.unchanged; ++t)
      stretch.unchanged = edited[i + t] == stored[j + t];
    if (!stretch.unchanged) {
      if (!agrees(lengthLean, leaning(n, m))) return {};
      const std::size_t here = stretches.size();
      std::vector<std::size_t> values;
      const auto count = [&](int value, std::vector<std::size_t>& times) {
        const auto v = static_cast<std::size_t>(value);
        if (countedIn[v] != here) {
          countedIn[v] = here;
          editedHere[v] = 0;
          storedHere[v] = 0;
          values.push_back(v);
        }
        ++times[v];
      };
      for (std::size_t t = i; t < editedSeparator; ++t)
        count(edited[t], editedHere);
      for (std::size_t t = j; t < storedSeparator; ++t)
        count(stored[t], storedHere);
      for (const std::size_t v : values) {
        if (!agrees(valueLean[v], leaning(editedHere[v], storedHere[v]))) return {};
      }
    }
    stretches.push_back(stretch);
    i = editedSeparator + 1;
    j = storedSeparator + 1;
  }
  return stretches;
}

}  // namespace zanfo::document_editor

#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace zanfo::editor {

// A stretch of elements that an edit set keeps: `count` elements that move from index `from`
// to index `to` of the same array.
struct KeptStretch {
  std::size_t from = 0;
  std::size_t to = 0;
  std::size_t count = 0;
};

// Moves every stretch to its place inside one array, each element once, without a second array.
// Sources and targets each come in ascending order without overlapping one another, and the array
// is already large enough for both. A stretch that moves right can only overwrite the sources of
// later stretches that also move right, and one that moves left only earlier ones that also move
// left; so each run of stretches moving one way is moved from its far end, and runs are
// independent of each other.
template <typename Element>
void moveKeptStretches(Element* data, const std::vector<KeptStretch>& stretches) {
  static_assert(std::is_trivially_copyable_v<Element>);
  const auto direction = [](const KeptStretch& stretch) {
    return stretch.to > stretch.from ? 1 : (stretch.to < stretch.from ? -1 : 0);
  };
  const auto move = [data](const KeptStretch& stretch) {
    if (stretch.count > 0)
      std::memmove(data + stretch.to, data + stretch.from, stretch.count * sizeof(Element));
  };
  for (std::size_t first = 0; first < stretches.size();) {
    const int runDirection = direction(stretches[first]);
    std::size_t end = first + 1;
    while (end < stretches.size() && direction(stretches[end]) == runDirection)
      ++end;
    if (runDirection > 0) {
      for (std::size_t i = end; i-- > first;)
        move(stretches[i]);
    } else if (runDirection < 0) {
      for (std::size_t i = first; i < end; ++i)
        move(stretches[i]);
    }
    first = end;
  }
}

}  // namespace zanfo::editor

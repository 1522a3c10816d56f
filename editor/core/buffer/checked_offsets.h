#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zanfo::editor {

// Offsets and counts come from callers unchecked; a count as large as the type allows must clamp
// like any other, never wrap around.
inline std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

inline std::int64_t saturatingSubtract(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

// The end of [offset, offset + count) held to [0, length].
inline std::int64_t clampedEnd(std::int64_t offset, std::int64_t count, std::int64_t length) {
  return std::clamp<std::int64_t>(saturatingAdd(offset, count), 0, length);
}

}  // namespace zanfo::editor

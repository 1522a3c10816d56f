#pragma once

#include <cstdint>
#include <limits>

namespace zanfo::platform {

// Whether a whole number fits a BSON Int32. A plain JSON number of that size reads as an Int32,
// so the reader stores it as one and the writer keeps an Int64 of that size in its wrapper.
inline constexpr bool fitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace zanfo::platform

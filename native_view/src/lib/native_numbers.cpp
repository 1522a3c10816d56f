#include "native_view/src/lib/native_numbers.h"

#include <cmath>
#include <limits>

namespace zanfo::native_view {

std::int32_t to_int32(double value) {
  if (std::isnan(value)) return 0;
  constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
  constexpr auto highest = std::numeric_limits<std::int32_t>::max();
  // Compared as floats before the conversion, which is undefined outside the target's range.
  if (value <= static_cast<double>(lowest)) return lowest;
  if (value >= static_cast<double>(highest)) return highest;
  return static_cast<std::int32_t>(value);
}

std::uint64_t to_uint64(double value) {
  if (std::isnan(value) || value <= 0) return 0;
  // 2^64 is the first float that does not fit; every float below it converts exactly.
  constexpr double limit = 18446744073709551616.0;
  if (value >= limit) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(value);
}

}  // namespace zanfo::native_view

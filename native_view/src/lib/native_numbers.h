#pragma once

#include <cstdint>

namespace zanfo::native_view {

// Every number crosses the function interface as a 64-bit float; these turn one into the integer
// or flag a function needs. None of them has undefined behaviour for any input.

// Truncated toward zero; values beyond the signed 32-bit range saturate, NaN is 0.
std::int32_t to_int32(double value);

// Truncated toward zero; negative values and NaN are 0, values beyond 64 bits saturate.
std::uint64_t to_uint64(double value);

// True exactly when the value is greater than 0.5 (NaN is false).
inline bool to_flag(double value) {
  return value > 0.5;
}

// Booleans are answered as 0 or 1.
inline double from_flag(bool value) {
  return value ? 1.0 : 0.0;
}

}  // namespace zanfo::native_view

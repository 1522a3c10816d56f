#pragma once

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zanfo::workspace::detail {

// The position of the first `a` or `b` in [from, n), or n. The text helpers spend most of their
// time skipping string contents and nested values up to one of two delimiters, so this looks at
// 16 bytes per step where the processor allows it.
inline std::size_t findEither(const char* bytes, std::size_t from, std::size_t n, char a, char b) {
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i wantA = _mm_set1_epi8(a);
  const __m128i wantB = _mm_set1_epi8(b);
  for (; i + 16 <= n; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(chunk, wantA), _mm_cmpeq_epi8(chunk, wantB));
    if (const int mask = _mm_movemask_epi8(hits); mask != 0) {
      return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
  }
#endif
  for (; i < n; ++i) {
    if (bytes[i] == a || bytes[i] == b) return i;
  }
  return n;
}

}  // namespace zanfo::workspace::detail

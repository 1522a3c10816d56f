#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Small scanners over JSON text that step over what a reader would read (blanks, strings,
// bracketed values) without reading it. They hold on texts that are not JSON too: where a text
// ends early, they stop at its end.

namespace zanfo::platform {

// The four bytes JSON allows between its tokens.
inline constexpr bool isJsonBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first byte at or after `from` that is not a blank, or the text's size.
inline std::size_t skipJsonBlanks(std::string_view text, std::size_t from) {
  while (from < text.size() && isJsonBlank(text[from]))
    ++from;
  return from;
}

// The position of the first `a` or `b` in [from, n), or n (also when `from` is past n). Skipping
// string contents and nested values up to one of two delimiters is most of what the scanners
// do, so this looks at 16 bytes per step where the processor allows it.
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

// The position of the double quote that closes the string opening at `open`: the first that no
// backslash escapes. The text's size when the string never closes.
inline std::size_t jsonStringEnd(std::string_view text, std::size_t open) {
  const char* const bytes = text.data();
  const std::size_t n = text.size();
  std::size_t at = findEither(bytes, open + 1, n, '"', '\\');
  while (at < n && bytes[at] == '\\')
    at = findEither(bytes, at + 2, n, '"', '\\');  // the escaped byte never ends it
  return at;
}

// One past the bracket that closes the object or array opening at `open`, found by counting
// brackets outside strings; nothing when it never closes.
inline std::optional<std::size_t> jsonContainerEnd(std::string_view text, std::size_t open) {
  std::int64_t depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      i = jsonStringEnd(text, i);
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i + 1;
    }
  }
  return std::nullopt;
}

}  // namespace zanfo::platform

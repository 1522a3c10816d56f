#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace zanfo::editor {

// Appends offset + i + 1 for every "\n" at position i of text: the line starts the text brings
// when it stands at `offset`.
inline void appendLineStartsOf(std::string_view text, std::int64_t offset,
                               std::vector<std::int64_t>& starts) {
  const char* begin = text.data();
  const char* cursor = begin;
  const char* end = begin + text.size();
  while (cursor < end) {
    const void* found = std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor));
    if (found == nullptr) break;
    cursor = static_cast<const char*>(found) + 1;
    starts.push_back(offset + (cursor - begin));
  }
}

}  // namespace zanfo::editor

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zanfo::editor {

// The texts of a regular expression's capturing groups, group 1 first; absent where a group took
// no part in the match.
using CaptureTexts = std::vector<std::optional<std::string>>;

// One occurrence of a query in a buffer. Offsets, lengths and columns count bytes of the UTF-8
// text; `line` and `column` count from 0 and describe `offset`.
struct SearchMatch {
  std::int64_t offset = 0;
  std::int64_t length = 0;
  std::int64_t line = 0;
  std::int64_t column = 0;
  // The buffer's own bytes [offset, offset + length), in the text's letter case.
  std::string text;
  // Regular-expression matches only (an empty list for a pattern without groups); absent on
  // every literal match.
  std::optional<CaptureTexts> captures;

  std::int64_t end() const { return offset + length; }

  bool operator==(const SearchMatch&) const = default;
};

}  // namespace zanfo::editor

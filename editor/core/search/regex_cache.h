#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "editor/core/search/compiled_regex.h"

namespace zanfo::editor {

// The compiled expressions of the last two (pattern, letter case) pairs compiled, so that
// searching the same pattern again compiles nothing. A hit does not reorder the two entries: a
// miss always drops the older compile of the two, however recently it was used.
class RegexCache {
 public:
  // Never null; a pattern that does not compile is kept like any other, matching nothing.
  std::shared_ptr<CompiledRegex> get(std::string_view pattern, LetterCase letterCase);

  // How many patterns this cache has compiled since it was made or cleared.
  std::int64_t compileCount() const { return _compileCount; }
  void clear();

 private:
  struct Entry {
    std::string pattern;
    LetterCase letterCase = LetterCase::sensitive;
    std::shared_ptr<CompiledRegex> regex;
  };

  std::array<Entry, 2> _entries;
  std::int64_t _compileCount = 0;
};

}  // namespace zanfo::editor

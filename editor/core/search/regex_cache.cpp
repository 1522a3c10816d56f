/*
 * Looks patterns up in two slots, newest compile first, and shares ownership, so an evicted
 * expression lives on with its holders.
 */
#include "editor/core/search/regex_cache.h"

namespace zanfo::editor {

std::shared_ptr<CompiledRegex> RegexCache::get(std::string_view pattern, LetterCase letterCase) {
  for (const Entry& entry : _entries) {
    // An unused slot equals an empty, case-sensitive pattern; testing regex keeps its null from
    // being returned.
    if (entry.regex && entry.letterCase == letterCase && entry.pattern == pattern)
      return entry.regex;
  }
  _entries[1] = std::move(_entries[0]);
  _entries[0] = Entry{std::string(pattern), letterCase,
                      std::make_shared<CompiledRegex>(pattern, PatternSyntax::regex, letterCase)};
  ++_compileCount;
  return _entries[0].regex;
}

void RegexCache::clear() {
  _entries = {};
  _compileCount = 0;
}

}  // namespace zanfo::editor

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/search/regex_cache.h"
#include "editor/core/search/search_match.h"
#include "editor/core/search/search_options.h"

namespace zanfo::editor {

// Finding a query in the whole text of a buffer, as a literal text (optionally only as a whole
// word) or as a regular expression, with or without regard to letter case. Nothing here changes
// the buffer, reports an error or throws: an empty query, and a pattern that does not compile,
// match nothing. A regular expression that runs into the engine's work limits ends the search
// with the matches found before it.

// The maximum number of regular-expression matches one search collects.
inline constexpr std::int64_t maxRegexMatches = 100000;

// Every match, ascending by offset, no two overlapping. A literal search resumes behind each
// match; a regular expression's empty matches are never kept, and the search moves one
// character past them.
std::vector<SearchMatch> searchAll(const TextBuffer& buffer, std::string_view query,
                                   const SearchOptions& options = {});

// The first match that starts at or after fromOffset (below 0 counts as 0), else the first match
// of the text; none when there is no match at all. A regular expression's empty match is
// answered as it is.
std::optional<SearchMatch> searchNext(const TextBuffer& buffer, std::string_view query,
                                      std::int64_t fromOffset, const SearchOptions& options = {});

// A literal query: the last occurrence that starts at or before max(fromOffset - 1, 0), else the
// last of the text. A regular expression: the last match of `searchAll` that starts before
// fromOffset, else the last one. None when there is no match.
std::optional<SearchMatch> searchPrev(const TextBuffer& buffer, std::string_view query,
                                      std::int64_t fromOffset, const SearchOptions& options = {});

// A match record with its line and column taken from the buffer.
SearchMatch createMatch(const TextBuffer& buffer, std::int64_t offset, std::int64_t length,
                        std::string text, std::optional<CaptureTexts> captures = std::nullopt);

// The cache of compiled patterns that every `searchAll` of the process shares.
const RegexCache& searchRegexCache();

// Module set-up in the editor's start-up order; later calls change nothing.
void initCoreSearchSearchEngine();
// Tests only: empties the pattern cache.
void resetCoreSearchSearchEngine();

}  // namespace zanfo::editor

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/search/literal_finder.h"
#include "editor/core/search/replace.h"
#include "editor/core/search/search_match.h"
#include "editor/core/search/search_options.h"

namespace zanfo::editor {

// The state of one find over one buffer: the query, its options, its matches in ascending order
// and which of them is current. The current index is -1 exactly when there are no matches, and
// there are none while the query is empty. After every edit that is passed on, the matches equal
// those of a full search of the edited buffer.
class IncrementalSearch {
 public:
  // Absent options keep the ones in force; given ones are merged over them. Searches in full.
  void setQuery(const TextBuffer& buffer, std::string_view query,
                const std::optional<SearchOptionsChange>& options = std::nullopt);
  void setOptions(const TextBuffer& buffer, const SearchOptionsChange& options);

  // Step forwards or backwards, wrapping at the ends; none without matches.
  std::optional<SearchMatch> next();
  std::optional<SearchMatch> prev();
  // Makes the first match at or after the offset current, else the first match.
  std::optional<SearchMatch> goToNearest(std::int64_t offset);

  // Brings the matches up to date after one edit that replaced deletedLength bytes at offset by
  // insertedLength bytes; the buffer is the edited one and the matches still those before the
  // edit. A literal query is searched again only around the edit, a regular expression in full.
  // The current index keeps its number, held to the new count.
  void onBufferEdit(const TextBuffer& buffer, std::int64_t offset, std::int64_t deletedLength,
                    std::int64_t insertedLength);

  // Replaces the current match (searched again when the buffer no longer holds it), brings the
  // matches up to date and makes the match after the inserted text current. None when there is
  // no current match or the query no longer matches anywhere; the buffer is then unchanged.
  std::optional<ReplaceResult> replaceCurrent(TextBuffer& buffer, std::string_view replacement);

  // Forgets the query and its matches; the options stay.
  void clear();
  void fullSearch(const TextBuffer& buffer);

  const std::vector<SearchMatch>& matches() const { return _matches; }
  std::int64_t matchCount() const { return static_cast<std::int64_t>(_matches.size()); }
  std::int64_t currentIndex() const { return _currentIndex; }
  std::optional<SearchMatch> currentMatch() const;
  const std::string& query() const { return _query; }
  const SearchOptions& options() const { return _options; }

 private:
  const LiteralFinder& literalFinder();
  void holdCurrentIndexInRange();

  std::vector<SearchMatch> _matches;
  std::string _query;
  SearchOptions _options;
  std::int64_t _currentIndex = -1;
  // Built for the query and options in force when first needed after they change.
  std::optional<LiteralFinder> _finder;
};

// Module set-up in the editor's start-up order. The module keeps no state, so there is nothing
// to set up; the call marks its place in the order.
void initCoreSearchIncremental();

}  // namespace zanfo::editor

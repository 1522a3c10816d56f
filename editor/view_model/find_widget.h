#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/buffer/text_buffer.h"
#include "editor/core/search/incremental.h"
#include "editor/core/search/search_match.h"
#include "editor/core/search/search_options.h"

namespace zanfo::editor {

// What a find panel shows.
struct FindWidgetState {
  // The query and options in force; the query is empty after close.
  std::string query;
  bool isRegex = false;
  bool caseSensitive = true;
  bool wholeWord = false;
  std::int64_t matchCount = 0;
  // The current match counted from 1; 0 when there is none.
  std::int64_t currentMatch = 0;
  std::string replaceText;
  bool replaceVisible = false;
  bool isOpen = false;

  bool operator==(const FindWidgetState&) const = default;
};

// The state of the find-and-replace panel: open or closed, replace row shown or hidden, the
// replacement text, and one incremental search that holds the query, its options, the matches
// and the current one. Draws nothing. Opening does not search and closing clears the search;
// the replacement text and the replace row survive a close.
class FindWidgetController {
 public:
  void open() { _isOpen = true; }
  void close();

  // Stores the query, merges the options given over those in force and searches the whole
  // buffer, open or not.
  void setQuery(const TextBuffer& buffer, std::string_view query,
                const std::optional<SearchOptionsChange>& options = std::nullopt);
  // Step to the next or previous match, wrapping; none without matches.
  std::optional<SearchMatch> nextMatch() { return _search.next(); }
  std::optional<SearchMatch> prevMatch() { return _search.prev(); }
  // The first match at or after the offset, else the first match, becomes current.
  std::optional<SearchMatch> goToNearest(std::int64_t offset) {
    return _search.goToNearest(offset);
  }

  void setReplaceText(std::string text) { _replaceText = std::move(text); }
  void toggleReplace() { _replaceVisible = !_replaceVisible; }

  // Replaces the current match by the replacement text ("$n" expanded) and searches the edited
  // buffer again with the query and options (merged as in setQuery); the current index keeps
  // its number while the list is long enough. Answers the first match after the inserted text,
  // wrapping, which is not made current; none, with the buffer untouched, without a current
  // match.
  std::optional<SearchMatch> replaceCurrent(
      TextBuffer& buffer, std::string_view query,
      const std::optional<SearchOptionsChange>& options = std::nullopt);
  // Replaces every match in one change and searches again; answers how many were replaced.
  std::int64_t doReplaceAll(TextBuffer& buffer, std::string_view query,
                            const std::optional<SearchOptionsChange>& options = std::nullopt);

  // Passes one edit of the buffer on to the search (see IncrementalSearch::onBufferEdit).
  void onBufferEdit(const TextBuffer& buffer, std::int64_t offset, std::int64_t deletedLength,
                    std::int64_t insertedLength) {
    _search.onBufferEdit(buffer, offset, deletedLength, insertedLength);
  }

  FindWidgetState state() const;
  std::int64_t matchCount() const { return _search.matchCount(); }
  std::optional<SearchMatch> currentMatch() const { return _search.currentMatch(); }
  // The search's own list.
  const std::vector<SearchMatch>& matches() const { return _search.matches(); }
  const IncrementalSearch& search() const { return _search; }

 private:
  SearchOptions optionsFor(const std::optional<SearchOptionsChange>& change) const;

  IncrementalSearch _search;
  std::string _replaceText;
  bool _replaceVisible = false;
  bool _isOpen = false;
};

// Module set-up in the editor's start-up order; the module keeps no state, later calls do nothing.
void initViewModelFindWidget();

}  // namespace zanfo::editor

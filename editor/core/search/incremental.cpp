/*
 * Keeps one find's matches and current position in step with a changing buffer. A new query or new
 * options lead to a full search, while a single edit goes through onBufferEdit, which patches the
 * list for a literal query. The cached finder is built from the query and options, so whatever
 * changes either must reset it. replaceCurrent passes its own edit to onBufferEdit, so a caller
 * that reported it again would shift the matches twice.
 */
#include "editor/core/search/incremental.h"

#include <algorithm>

#include "base/module_set_up.h"
#include "editor/core/search/literal_match_update.h"
#include "editor/core/search/search_engine.h"

namespace zanfo::editor {

void IncrementalSearch::setQuery(const TextBuffer& buffer, std::string_view query,
                                 const std::optional<SearchOptionsChange>& options) {
  _query = std::string(query);
  if (options) _options = options->appliedTo(_options);
  _finder.reset();
  fullSearch(buffer);
}

void IncrementalSearch::setOptions(const TextBuffer& buffer, const SearchOptionsChange& options) {
  _options = options.appliedTo(_options);
  _finder.reset();
  fullSearch(buffer);
}

void IncrementalSearch::fullSearch(const TextBuffer& buffer) {
  if (_query.empty()) {
    _matches.clear();
    _currentIndex = -1;
    return;
  }
  _matches = searchAll(buffer, _query, _options);
  // A new list keeps the position by index when it is long enough, else starts at the first.
  if (_matches.empty()) {
    _currentIndex = -1;
  } else if (_currentIndex < 0 || _currentIndex >= matchCount()) {
    _currentIndex = 0;
  }
}

std::optional<SearchMatch> IncrementalSearch::next() {
  if (_matches.empty()) return std::nullopt;
  _currentIndex = (_currentIndex + 1) % matchCount();
  return currentMatch();
}

std::optional<SearchMatch> IncrementalSearch::prev() {
  if (_matches.empty()) return std::nullopt;
  // The count is added first because % keeps the sign of a negative left side: from index 0 of 5
  // matches, (0 - 1 + 5) % 5 gives 4, the last.
  _currentIndex = (_currentIndex - 1 + matchCount()) % matchCount();
  return currentMatch();
}

std::optional<SearchMatch> IncrementalSearch::goToNearest(std::int64_t offset) {
  if (_matches.empty()) return std::nullopt;
  // Relies on ascending offsets. With matches at 3, 10 and 20, offset 10 picks index 1, and 21
  // finds none and wraps to index 0.
  const auto nearest =
      std::lower_bound(_matches.begin(), _matches.end(), offset,
                       [](const SearchMatch& match, std::int64_t at) { return match.offset < at; });
  _currentIndex = nearest == _matches.end() ? 0 : nearest - _matches.begin();
  return currentMatch();
}

std::optional<SearchMatch> IncrementalSearch::currentMatch() const {
  if (_currentIndex < 0 || _currentIndex >= matchCount()) return std::nullopt;
  return _matches[static_cast<std::size_t>(_currentIndex)];
}

void IncrementalSearch::clear() {
  _query.clear();
  _matches.clear();
  _currentIndex = -1;
  _finder.reset();
}

const LiteralFinder& IncrementalSearch::literalFinder() {
  if (!_finder) _finder.emplace(_query, _options);
  return *_finder;
}

// An index past the end moves to the last match, not to the first as in fullSearch: with 5 matches
// left, 7 becomes 4. An index of -1 becomes 0 once an edit creates a match.
void IncrementalSearch::holdCurrentIndexInRange() {
  if (_matches.empty()) {
    _currentIndex = -1;
  } else if (_currentIndex >= matchCount()) {
    _currentIndex = matchCount() - 1;
  } else if (_currentIndex < 0) {
    _currentIndex = 0;
  }
}

void IncrementalSearch::onBufferEdit(const TextBuffer& buffer, std::int64_t offset,
                                     std::int64_t deletedLength, std::int64_t insertedLength) {
  if (_query.empty()) return;
  if (_options.isRegex) {
    fullSearch(buffer);
    return;
  }
  const TextChange change{offset, deletedLength, insertedLength};
  if (!updateLiteralMatches(buffer, literalFinder(), _matches, change)) {
    // The edit does not fit the buffer, so the old matches cannot be trusted either.
    _matches = searchAll(buffer, _query, _options);
  }
  holdCurrentIndexInRange();
}

std::optional<ReplaceResult> IncrementalSearch::replaceCurrent(TextBuffer& buffer,
                                                               std::string_view replacement) {
  const std::optional<SearchMatch> current = currentMatch();
  if (!current) return std::nullopt;
  const auto holds = buffer.getTextRange(current->offset, current->end()) == current->text;
  if (!holds) {
    // Edits reached the buffer without passing here: the whole list is suspect, not only the
    // current match.
    fullSearch(buffer);
    // `current` is a copy, so its offset outlives the rebuilt list. The search wraps, so this
    // fails only when no match is left.
    if (!goToNearest(current->offset)) return std::nullopt;
  }
  std::optional<ReplaceResult> result =
      replaceNext(buffer, _query, replacement, *currentMatch(), _options);
  if (!result) return std::nullopt;
  const TextEdit& edit = result->edit;
  const auto insertedLength = static_cast<std::int64_t>(edit.insertText.size());
  onBufferEdit(buffer, edit.offset, edit.deleteCount, insertedLength);
  // Starting behind the inserted text keeps a replacement that contains the query from being
  // matched again: "a" replaced by "aa" at 4 continues from 6.
  goToNearest(edit.offset + insertedLength);
  return result;
}

void initCoreSearchIncremental() {
  static std::atomic<bool> setUp{false};
  setUpModuleOnce(setUp, "initCoreSearchIncremental");
}

}  // namespace zanfo::editor

/*
 * Ties one incremental search to the replacement text and the panel's flags. A replace merges the
 * options first, edits the buffer through the replace functions, and then hands the same query and
 * options to the search, so the match list describes the edited text. The panel's state is put
 * together afresh at each request from the search and the controller's own fields, so there is no
 * second copy to keep in step.
 */
#include "editor/view_model/find_widget.h"

#include <atomic>

#include "base/module_set_up.h"
#include "editor/core/search/replace.h"

namespace zanfo::editor {

void FindWidgetController::close() {
  _isOpen = false;
  _search.clear();
}

void FindWidgetController::setQuery(const TextBuffer& buffer, std::string_view query,
                                    const std::optional<SearchOptionsChange>& options) {
  _search.setQuery(buffer, query, options);
}

SearchOptions FindWidgetController::optionsFor(
    const std::optional<SearchOptionsChange>& change) const {
  // Merges without storing: the options in force change when the search is given the result.
  return change ? change->appliedTo(_search.options()) : _search.options();
}

std::optional<SearchMatch> FindWidgetController::replaceCurrent(
    TextBuffer& buffer, std::string_view query, const std::optional<SearchOptionsChange>& options) {
  // A copy, taken before the edit and the new search. Without a current match the query and
  // options given are not stored either.
  const std::optional<SearchMatch> current = _search.currentMatch();
  if (!current) return std::nullopt;
  // The replace and the search after it use the same options, so the list that follows is the
  // one the replace saw.
  const SearchOptions effective = optionsFor(options);
  std::optional<ReplaceResult> result =
      replaceNext(buffer, query, _replaceText, *current, effective);
  // Comes before the result is tested, so the query and options take effect even when nothing was
  // replaced.
  _search.setQuery(buffer, query, SearchOptionsChange::to(effective));
  if (!result) return std::nullopt;
  return std::move(result->nextMatch);
}

std::int64_t FindWidgetController::doReplaceAll(TextBuffer& buffer, std::string_view query,
                                                const std::optional<SearchOptionsChange>& options) {
  const SearchOptions effective = optionsFor(options);
  const ReplaceAllResult result = replaceAll(buffer, query, _replaceText, effective);
  // The old matches are offsets into the text before the replacement.
  _search.setQuery(buffer, query, SearchOptionsChange::to(effective));
  return result.count;
}

FindWidgetState FindWidgetController::state() const {
  const SearchOptions& options = _search.options();
  // The search counts the current match from 0, with -1 for none, so index 2 is shown as 3 and
  // none as 0.
  return {
      .query = _search.query(),
      .isRegex = options.isRegex,
      .caseSensitive = options.caseSensitive,
      .wholeWord = options.wholeWord,
      .matchCount = _search.matchCount(),
      .currentMatch = _search.currentIndex() + 1,
      .replaceText = _replaceText,
      .replaceVisible = _replaceVisible,
      .isOpen = _isOpen,
  };
}

void initViewModelFindWidget() {
  static std::atomic<bool> setUp{false};
  // Nothing to set up: the class keeps no module state.
  setUpModuleOnce(setUp, "initViewModelFindWidget");
}

}  // namespace zanfo::editor

#pragma once

#include <optional>

namespace zanfo::editor {

// How a query is matched. A record made with no values holds the defaults: a literal,
// case-sensitive query that may match anywhere.
struct SearchOptions {
  // The query is a regular expression rather than a literal text.
  bool isRegex = false;
  bool caseSensitive = true;
  // Literal queries only: keep an occurrence only where no word byte touches either end.
  bool wholeWord = false;

  bool operator==(const SearchOptions&) const = default;
};

// A change of some of the options; the fields left absent keep the value they have.
struct SearchOptionsChange {
  std::optional<bool> isRegex = std::nullopt;
  std::optional<bool> caseSensitive = std::nullopt;
  std::optional<bool> wholeWord = std::nullopt;

  // A change that sets every field to the value `options` holds.
  static SearchOptionsChange to(const SearchOptions& options) {
    return {options.isRegex, options.caseSensitive, options.wholeWord};
  }

  // A new record: `base` with the fields this change carries replaced.
  SearchOptions appliedTo(SearchOptions base) const {
    if (isRegex) base.isRegex = *isRegex;
    if (caseSensitive) base.caseSensitive = *caseSensitive;
    if (wholeWord) base.wholeWord = *wholeWord;
    return base;
  }
};

}  // namespace zanfo::editor
